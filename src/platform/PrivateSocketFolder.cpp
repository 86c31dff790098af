#include "PrivateSocketFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Empty when the level is, or now is, a folder of this user's own that nobody
// else may change. A level that only holds the private folders keeps the
// rights its user gave it (the program's own folder may hold the settings),
// but it must not be open to others' writes; a private level is closed to others.
QString PrepareLevel(const QString& path, bool closeToOthers)
{
    const QByteArray native = QFile::encodeName(path);
    const QString refused = path + QStringLiteral(" is not a private folder of this user: ");
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return path + QStringLiteral(" could not be made: ") + SystemReason(errno);
    struct stat info {};
    // lstat: a symbolic link planted in the folder's place is refused, not followed.
    if (::lstat(native.constData(), &info) != 0)
        return refused + SystemReason(errno);
    if (S_ISLNK(info.st_mode))
        return refused + QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(info.st_mode))
        return refused + QStringLiteral("it is no folder");
    if (info.st_uid != ::geteuid())
        return refused + QStringLiteral("it belongs to user %1").arg(info.st_uid);
    if (!closeToOthers)
        return (info.st_mode & 0022) == 0 ? QString() : refused + QStringLiteral("others may write in it");
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return refused + SystemReason(errno);
    return {};
}

} // namespace

bool PreparePrivateFolder(const QString& path) { return PrepareLevel(path, true).isEmpty(); }

QString PreparePrivatePath(const QString& top, const QString& path)
{
    const QString first = QDir::cleanPath(top);
    const QString last = QDir::cleanPath(path);
    if (last != first && !last.startsWith(first + QLatin1Char('/')))
        return last + QStringLiteral(" is not a folder below ") + first;
    QString level = first;
    const QStringList below = last.mid(first.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype step = -1; step < below.size(); ++step) {
        if (step >= 0)
            level += QLatin1Char('/') + below.at(step);
        if (QString refusal = PrepareLevel(level, step >= 0 || first == last); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

std::optional<uid_t> PeerUserId(qintptr socketDescriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (socketDescriptor < 0 ||
        ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool PeerIsThisUser(qintptr socketDescriptor)
{
    const std::optional<uid_t> uid = PeerUserId(socketDescriptor);
    return uid && *uid == ::geteuid();
}

} // namespace platform
