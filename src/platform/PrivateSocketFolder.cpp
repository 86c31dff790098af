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

// Empty when the level is, or now is, a private folder of this user.
QString PrepareLevel(const QString& path)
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
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return refused + SystemReason(errno);
    return {};
}

} // namespace

bool PreparePrivateFolder(const QString& path) { return PrepareLevel(path).isEmpty(); }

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
        if (QString refusal = PrepareLevel(level); !refusal.isEmpty())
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
