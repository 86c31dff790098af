#pragma once
// A settings document in memory whose Quorvel root holds one empty branch, with
// its settings file in a temporary folder, for the tests of settings objects.

#include "core/SettingsNode.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qvtest {

class SettingsBranch {
public:
    // branchName: the element below the root, such as "commsettings".
    explicit SettingsBranch(const char* branchName);

    // Points the settings object at the branch and the file, as the start-up does.
    void Bind(SettingsNode& settings) const;
    // Puts the key's text into the document only; the file is not written.
    void Put(const QString& key, const QString& text) const;
    // The key's text in the settings file on disk; empty when the key or the file is missing.
    QString TextInFile(const QString& key) const;
    QString FileName() const;

private:
    QTemporaryDir m_folder;
    QString m_xpath;
    std::shared_ptr<pugi::xml_document> m_document;
};

// The setting's value in memory, as its text in the settings file.
QString ValueText(const SettingField& field);

// The setting stored under the key; fails the test when there is none.
const SettingField& FieldByKey(const SettingsNode& settings, const QString& key);

} // namespace qvtest
