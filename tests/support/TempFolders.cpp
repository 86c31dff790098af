#include "TempFolders.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace qvtest {
namespace {
std::unique_ptr<QTemporaryDir>& RootDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void SetEnv(const char* name, const QString& value) { ::setenv(name, QFile::encodeName(value).constData(), 1); }
} // namespace

void IsolateUserFolders()
{
    RootDir() = std::make_unique<QTemporaryDir>();
    const QString root = RootDir()->path();
    for (const char* sub : {"config", "data", "system"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    SetEnv("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
    SetEnv("XDG_DATA_HOME", root + QStringLiteral("/data"));
    SetEnv("XDG_DATA_DIRS", root + QStringLiteral("/system"));
    SetEnv("HOME", root);
    const QString runtime = RuntimeFolder();
    QDir(root).mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetEnv("XDG_RUNTIME_DIR", runtime);
}

QString IsolatedRoot() { return RootDir()->path(); }

QString RuntimeFolder() { return IsolatedRoot() + QStringLiteral("/runtime"); }

void ClearUserFolders()
{
    for (const char* sub : {"config", "data", "system"}) {
        QDir dir(IsolatedRoot() + QLatin1Char('/') + QString::fromLatin1(sub));
        dir.removeRecursively();
        dir.mkpath(QStringLiteral("."));
    }
}

} // namespace qvtest
