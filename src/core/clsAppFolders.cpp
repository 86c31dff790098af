#include "clsAppFolders.h"

#include "SettingsFile.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kSubPath = QStringLiteral("Norvale/Quorvel/");
} // namespace

clsAppFolders::clsAppFolders(SpecialFolderLookup specialFolder, QString programFolder)
    : m_specialFolder(std::move(specialFolder)), m_programFolder(std::move(programFolder))
{
}

QString clsAppFolders::Base(int32_t csidl) const
{
    QString path = m_specialFolder(csidl);
    return mdlGeneral::AddTrailingBackslash(path) + kSubPath;
}

QString clsAppFolders::ConfigurationFolder()
{
    if (!m_configurationFolder.isEmpty())
        return m_configurationFolder;
    for (int32_t csidl : {platform::CSIDL_LOCAL_APPDATA, platform::CSIDL_APPDATA, platform::CSIDL_COMMON_APPDATA}) {
        const QString folder = Base(csidl);
        if (QFileInfo::exists(folder + mdlGeneral::kSettingsFileName))
            return m_configurationFolder = folder;
    }
    QString program = m_programFolder;
    program = mdlGeneral::AddTrailingBackslash(program);
    if (QFileInfo::exists(program + mdlGeneral::kSettingsFileName))
        return m_configurationFolder = program;

    m_configurationFolder = Base(platform::CSIDL_LOCAL_APPDATA);
    mdlGeneral::CreateFolderPath(m_configurationFolder);
    return m_configurationFolder;
}

QString clsAppFolders::SharedDataFolder()
{
    if (!m_sharedDataFolder.isEmpty())
        return m_sharedDataFolder;
    const QString common = Base(platform::CSIDL_COMMON_APPDATA);
    QString program = m_programFolder;
    program = mdlGeneral::AddTrailingBackslash(program);
    if (mdlGeneral::DirectoryExists(common + QStringLiteral("Printers/")))
        return m_sharedDataFolder = common;
    if (mdlGeneral::DirectoryExists(program + QStringLiteral("Printers/")))
        return m_sharedDataFolder = program;
    m_sharedDataFolder = common;
    mdlGeneral::CreateFolderPath(m_sharedDataFolder);
    return m_sharedDataFolder;
}
