#include "SpecialFolders.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace platform {
namespace {
QString Trimmed(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString CommonAppData()
{
    // The first entry is the user's own data folder; the system entries follow.
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    return all.size() > 1 ? all.at(1) : QString();
}
} // namespace

QString GetSpecialFolderPath(int32_t csidl)
{
    switch (csidl) {
    case CSIDL_PERSONAL:
        return Trimmed(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    case CSIDL_APPDATA:
        return Trimmed(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    case CSIDL_LOCAL_APPDATA:
        return Trimmed(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    case CSIDL_COMMON_APPDATA:
        return Trimmed(CommonAppData());
    default:
        return QString();
    }
}

QString ProgramFolder() { return Trimmed(QCoreApplication::applicationDirPath()); }

} // namespace platform
