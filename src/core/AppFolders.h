#pragma once
// Works out the configuration folder (settings file, error log, recovery copies)
// and the shared data folder (printer descriptions) once, from the places a
// settings file or a printers folder is found.

#include <QString>

#include <functional>

class AppFolders {
public:
    using SpecialFolderLookup = std::function<QString(int32_t csidl)>;

    AppFolders(SpecialFolderLookup specialFolder, QString programFolder);

    // Each ends with a separator; the first call decides and may create the folder.
    QString ConfigurationFolder();
    QString SharedDataFolder();

private:
    QString Base(int32_t csidl) const;

    SpecialFolderLookup m_specialFolder;
    QString m_programFolder;
    QString m_configurationFolder;
    QString m_sharedDataFolder;
};
