#pragma once
// Reads and writes the `Setting` entries of one branch of the settings document,
// writing the whole file the moment a stored value changes.

#include "clsXMLSaveHandler.h"

#include <QString>

#include <memory>

class clsSettingsSaverLoader {
public:
    // Stores the value; writes the file when it changed, unless bolDontSave.
    void SS(const QString& Setting, const QString& value, bool bolDontSave = false);
    // Writes the whole document to the settings file.
    void ForceSave();
    // The stored text, or the default when the key has no entry.
    QString GS(const QString& Setting, const QString& Default = QString()) const;
    // Removes the key's entry from the document; the file follows with the next write.
    void RS(const QString& Setting);

    void SettingsObject(std::shared_ptr<pugi::xml_document> document);
    const std::shared_ptr<pugi::xml_document>& Document() const { return m_document; }
    const QString& SettingsXPath() const { return m_settingsXPath; }
    void setSettingsXPath(const QString& path) { m_settingsXPath = path; }
    const QString& SettingsFileName() const { return m_settingsFileName; }
    void setSettingsFileName(const QString& fileName) { m_settingsFileName = fileName; }

private:
    pugi::xml_node Branch() const;
    pugi::xml_node Entry(const QString& key) const;

    std::shared_ptr<pugi::xml_document> m_document;
    QString m_settingsXPath;
    QString m_settingsFileName;
    clsXMLSaveHandler m_saveHandler;
};
