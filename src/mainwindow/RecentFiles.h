#pragma once
// The main window's list of recently opened and saved documents, newest
// first, kept as "RecentFile1" onward in the settings file's "recentfiles" branch.

#include <QStringList>

#include <memory>

class clsSettingsSaverLoader;

class RecentFiles {
public:
    static constexpr int kMaxFiles = 8;

    explicit RecentFiles(std::shared_ptr<clsSettingsSaverLoader> store) : m_store(std::move(store)) {}

    // The stored names, up to the first empty entry.
    QStringList Files() const;
    // Puts the name first (once) and stores the list with one write of the file.
    void Add(const QString& fileName);

private:
    std::shared_ptr<clsSettingsSaverLoader> m_store;
};
