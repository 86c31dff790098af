#include "AppFolders.h"

#include "SettingsFile.h"
#include "platform/SpecialFolders.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kSubPath = QStringLiteral("Norvale/Quorvel/");

// The user's own configuration folder holds the logs and the recovery copies:
// one an older version left readable by others is closed to them. One open to
// others' writes may hold anything they put there: it stays as found, for the
// recovery rule to refuse it with its reason.
QString KeptPrivate(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
        (info.st_mode & 077) != 0 && (info.st_mode & 022) == 0)
        ::chmod(name.constData(), info.st_mode & 0700);
    return folder;
}
} // namespace

AppFolders::AppFolders(SpecialFolderLookup specialFolder, QString programFolder)
    : m_specialFolder(std::move(specialFolder)),
      m_programFolder(std::move(programFolder))
{
}

QString AppFolders::Base(int32_t csidl) const
{
    QString path = m_specialFolder(csidl);
    return mdlGeneral::AddTrailingBackslash(path) + kSubPath;
}

QString AppFolders::ConfigurationFolder()
{
    if (!m_configurationFolder.isEmpty())
        return m_configurationFolder;
    for (int32_t csidl : {platform::CSIDL_LOCAL_APPDATA, platform::CSIDL_APPDATA, platform::CSIDL_COMMON_APPDATA}) {
        const QString folder = Base(csidl);
        // The shared folder, like the program's folder, belongs to everyone: left as it is.
        if (QFileInfo::exists(folder + mdlGeneral::kSettingsFileName))
            return m_configurationFolder = csidl == platform::CSIDL_COMMON_APPDATA ? folder : KeptPrivate(folder);
    }
    QString program = m_programFolder;
    program = mdlGeneral::AddTrailingBackslash(program);
    if (QFileInfo::exists(program + mdlGeneral::kSettingsFileName))
        return m_configurationFolder = program;

    m_configurationFolder = Base(platform::CSIDL_LOCAL_APPDATA);
    mdlGeneral::CreateFolderPath(m_configurationFolder);
    return KeptPrivate(m_configurationFolder);
}

QString AppFolders::SharedDataFolder()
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
