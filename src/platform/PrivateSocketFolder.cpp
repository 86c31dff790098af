#include "PrivateSocketFolder.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString NotPrivate(const QString& path) { return path + QStringLiteral(" is not a private folder of this user: "); }

// Empty when what the status describes is a real folder of this user's own;
// otherwise why not.
QString FolderFault(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is no folder");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it belongs to user %1").arg(info.st_uid);
    return {};
}

// The same, and nobody else may write in it: what others could put in a
// folder open to their writes may be anything, so such a folder is refused as
// found, never repaired.
QString PrivateFolderFault(const struct stat& info)
{
    if (QString fault = FolderFault(info); !fault.isEmpty())
        return fault;
    return (info.st_mode & 0022) != 0 ? QStringLiteral("others may write in it") : QString();
}

// How a level is taken that others may use.
enum class Level {
    // The program's own folder, which may hold the settings: it keeps the
    // rights its user gave it, but others' writes are refused.
    Top,
    // Holds the user's files: closed to others, and refused when found open to their writes.
    Private,
    // Holds only what each run makes afresh (sockets, locks): closed to others whatever it was.
    Renewed,
};

// Empty when the level is, or now is, a folder of this user's own that nobody
// else may change; otherwise why not.
QString PrepareLevel(const QString& path, Level level)
{
    const QByteArray native = QFile::encodeName(path);
    const QString refused = NotPrivate(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return path + QStringLiteral(" could not be made: ") + SystemReason(errno);
    struct stat info {};
    // lstat: a symbolic link planted in the folder's place is refused, not followed.
    if (::lstat(native.constData(), &info) != 0)
        return refused + SystemReason(errno);
    if (QString fault = level == Level::Renewed ? FolderFault(info) : PrivateFolderFault(info); !fault.isEmpty())
        return refused + fault;
    if (level != Level::Top && (info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return refused + SystemReason(errno);
    return {};
}

} // namespace

PrivateFolder::PrivateFolder(int descriptor, QString path) : m_descriptor(descriptor), m_path(std::move(path)) {}

PrivateFolder::~PrivateFolder()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)),
      m_path(std::move(other.m_path))
{
}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept
{
    PrivateFolder taken(std::move(other));
    std::swap(m_descriptor, taken.m_descriptor);
    std::swap(m_path, taken.m_path);
    return *this;
}

PrivateFolder PrivateFolder::Open(const QString& path, QString& refusal)
{
    return OpenAt(AT_FDCWD, QDir::cleanPath(path), QDir::cleanPath(path), refusal);
}

PrivateFolder PrivateFolder::Below(const QString& name, QString& refusal) const
{
    return OpenAt(m_descriptor, name, m_path + QLatin1Char('/') + name, refusal);
}

PrivateFolder PrivateFolder::OpenAt(int at, const QString& name, const QString& path, QString& refusal)
{
    const QByteArray native = QFile::encodeName(name);
    // O_NOFOLLOW: a link in the folder's place is refused, not followed.
    const int descriptor = ::openat(at, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        struct stat info {};
        const bool named = ::fstatat(at, native.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        const QString fault = named ? FolderFault(info) : QString();
        refusal = NotPrivate(path) + (fault.isEmpty() ? SystemReason(error) : fault);
        return {};
    }
    PrivateFolder folder(descriptor, path);
    refusal = folder.Check();
    if (!refusal.isEmpty())
        return {};
    return folder;
}

QString PrivateFolder::Check() const
{
    struct stat info {};
    if (::fstat(m_descriptor, &info) != 0)
        return NotPrivate(m_path) + SystemReason(errno);
    const QString fault = PrivateFolderFault(info);
    return fault.isEmpty() ? fault : NotPrivate(m_path) + fault;
}

QString PrivateFolder::Entry::OwnFileFault() const
{
    if (!S_ISREG(mode))
        return QStringLiteral("it is no file of its own");
    if (owner != ::geteuid())
        return QStringLiteral("it belongs to user %1").arg(owner);
    if ((mode & 0022) != 0)
        return QStringLiteral("others may write in it");
    return {};
}

QList<PrivateFolder::Entry> PrivateFolder::Entries() const
{
    QList<Entry> entries;
    // The listing reads through an open of its own, which closedir closes: a
    // duplicate would share the held descriptor's position, left at the end.
    const int listed = ::openat(m_descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const folder = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!folder) {
        if (listed >= 0)
            ::close(listed);
        return entries;
    }
    while (const dirent* entry = ::readdir(folder)) {
        struct stat info {};
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
            ::fstatat(m_descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entries.append({QFile::decodeName(entry->d_name), info.st_mode, info.st_uid});
    }
    ::closedir(folder);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

bool PrivateFolder::Holds(const PrivateFolder& child) const
{
    const QByteArray name = QFile::encodeName(QFileInfo(child.m_path).fileName());
    struct stat named {};
    struct stat held {};
    return ::fstatat(m_descriptor, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(child.m_descriptor, &held) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

std::optional<QByteArray> PrivateFolder::Read(const QString& name, qint64 bound, QString& refusal) const
{
    refusal = Check();
    return refusal.isEmpty() ? ReadRegularFileAt(m_descriptor, name, bound, refusal) : std::nullopt;
}

QString PrivateFolder::ReadInPieces(const QString& name, qint64 bound, qint64 pieceBytes,
                                    const std::function<void(QByteArrayView)>& take) const
{
    const QString refusal = Check();
    return refusal.isEmpty() ? ReadRegularFileInPiecesAt(m_descriptor, name, bound, pieceBytes, take) : refusal;
}

bool PrivateFolder::Remove(const QString& name) const
{
    return Check().isEmpty() && ::unlinkat(m_descriptor, QFile::encodeName(name).constData(), 0) == 0;
}

bool PrivateFolder::RemoveEmpty(const PrivateFolder& child) const
{
    const QByteArray name = QFile::encodeName(QFileInfo(child.m_path).fileName());
    // The name must still stand for the folder held: whatever took its place stays.
    return Check().isEmpty() && Holds(child) && ::unlinkat(m_descriptor, name.constData(), AT_REMOVEDIR) == 0;
}

QString PrivateFolder::Through(const QString& name) const
{
    return QStringLiteral("/proc/self/fd/%1/").arg(m_descriptor) + name;
}

bool PreparePrivateFolder(const QString& path) { return PrepareLevel(path, Level::Renewed).isEmpty(); }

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
        if (QString refusal = PrepareLevel(level, step >= 0 || first == last ? Level::Private : Level::Top);
            !refusal.isEmpty())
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
