#include "PackageRemoval.h"

#include "platform/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace PackageRemoval {
namespace {
// The folder's real path with a trailing "/", empty when it does not exist.
QString RealFolder(const QString& folder)
{
    const QString real = QFileInfo(platform::SystemPath(folder)).canonicalFilePath();
    return real.isEmpty() ? QString() : real + QLatin1Char('/');
}

bool IsInside(const QString& realPath, const QStringList& realFolders)
{
    for (const QString& folder : realFolders)
        if (!folder.isEmpty() && realPath.startsWith(folder))
            return true;
    return false;
}

QStringList RealFolders(const QStringList& folders)
{
    QStringList real;
    for (const QString& folder : folders)
        real.append(RealFolder(folder));
    return real;
}

// A path from the settings file names one file: absolute, no wildcards, no "..".
bool IsLiteralPath(const QString& path)
{
    static const QRegularExpression wildcard(QStringLiteral("[*?\\[\\]]"));
    return QDir::isAbsolutePath(path) && !path.contains(wildcard) &&
           !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}
} // namespace

bool IsValidUUID(const QString& uuid)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,64}$"));
    return hex.match(uuid).hasMatch();
}

bool LiesInside(const QString& path, const QStringList& allowedFolders)
{
    // The folder that holds the file decides; the file itself may be a link, which goes, not its target.
    return IsLiteralPath(path) && IsInside(RealFolder(QFileInfo(path).absolutePath()), RealFolders(allowedFolders));
}

QStringList DeletePackageFiles(const pugi::xml_node& package, const QStringList& allowedFolders)
{
    QStringList left;
    for (pugi::xml_node child : package.children()) {
        const QString named = QString::fromUtf8(child.text().get()).trimmed();
        if (named.isEmpty())
            continue;
        const QString path = platform::SystemPath(named);
        const QFileInfo info(path);
        if (!LiesInside(path, allowedFolders)) {
            left.append(named);
            continue;
        }
        if (!info.exists() && !info.isSymLink())
            continue;
        if (info.isDir() && !info.isSymLink()) {
            left.append(named);
            continue;
        }
        if (!QFile::remove(path))
            left.append(named);
    }
    return left;
}

void RemovePackageEntries(pugi::xml_document& settings, const QString& uuid)
{
    const QByteArray wanted = uuid.toUtf8();
    pugi::xml_node packages = settings.child("Quorvel").child("packages");
    for (pugi::xml_node package = packages.child("Package"); package;) {
        const pugi::xml_node next = package.next_sibling("Package");
        if (wanted == package.attribute("UUID").value())
            packages.remove_child(package);
        package = next;
    }
}

QString CoreUninstallerProgram(const QString& uinst, const QString& programFolder)
{
    QString program = uinst.trimmed();
    if (program.size() >= 2 && program.startsWith(QLatin1Char('"')) && program.endsWith(QLatin1Char('"')))
        program = program.mid(1, program.size() - 2);
    program = platform::SystemPath(program);
    if (!QDir::isAbsolutePath(program))
        program = QDir(programFolder).filePath(program);
    const QFileInfo info(program);
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || !info.isFile() || !info.isExecutable() || !IsInside(real, RealFolders({programFolder})))
        return {};
    return real;
}

} // namespace PackageRemoval
