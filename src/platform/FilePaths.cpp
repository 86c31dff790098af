#include "FilePaths.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// As many links in a row as the system follows before it gives up (ELOOP).
constexpr int kMostLinksFollowed = 40;

int OpenFlags(PrivateWrite how)
{
    // Non-blocking, so that a FIFO in its place cannot hold the open; no
    // O_TRUNC, so that nothing is dropped before the file is known to be regular.
    const int always = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    switch (how) {
    case PrivateWrite::Append:
        return always | O_APPEND;
    case PrivateWrite::CreateNew:
        return always | O_EXCL;
    case PrivateWrite::Replace:
        break;
    }
    return always;
}

// Why an open failed: the entry in its place, when there is one and it is no
// regular file (a link refused by O_NOFOLLOW, a FIFO without a reader).
RegularFileOpen FailedOpen(const QByteArray& name)
{
    const int error = errno;
    struct stat entry {};
    if (::lstat(name.constData(), &entry) == 0 && !S_ISREG(entry.st_mode))
        return RegularFileOpen::NotRegular;
    errno = error;
    return RegularFileOpen::Failed;
}

// The descriptor of the file opened as OpenPrivateFile describes.
RegularFileOpen OpenPrivateHandle(const QString& fileName, PrivateWrite how, int& handle)
{
    const QByteArray name = QFile::encodeName(fileName);
    handle = ::open(name.constData(), OpenFlags(how), S_IRUSR | S_IWUSR);
    if (handle < 0)
        return FailedOpen(name);
    struct stat opened {};
    if (::fstat(handle, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(handle);
        return RegularFileOpen::NotRegular;
    }
    // A second name could be anyone's file: what goes to this one, and the
    // rights it is given, would reach the other too.
    if (opened.st_nlink > 1) {
        ::close(handle);
        errno = EMLINK;
        return RegularFileOpen::Failed;
    }
    // Writes to a regular file never wait anyway; the flag is dropped so that
    // the file writes as one opened the ordinary way.
    if (::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0 ||
        ::fchmod(handle, S_IRUSR | S_IWUSR) != 0 || (how == PrivateWrite::Replace && ::ftruncate(handle, 0) != 0)) {
        const int error = errno;
        ::close(handle);
        errno = error;
        return RegularFileOpen::Failed;
    }
    return RegularFileOpen::Opened;
}

// Part of a record is none, and a log made only for it is none either: the
// file an append failed on is left as it was before, or removed when the
// append made it.
void TakeBack(int handle, const QByteArray& name, bool existed, const struct stat& opened)
{
    struct stat named {};
    if (!existed && ::lstat(name.constData(), &named) == 0 && named.st_ino == opened.st_ino &&
        named.st_dev == opened.st_dev) {
        ::unlink(name.constData());
        return;
    }
    while (::ftruncate(handle, opened.st_size) != 0 && errno == EINTR) {
    }
}

} // namespace

QString SystemPath(const QString& fileName) { return QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')); }

QString FollowedLink(const QString& fileName)
{
    const QString named = QFileInfo(fileName).absoluteFilePath();
    // Link by link, so that a chain whose end does not exist yet still ends
    // there; a chain longer than the system follows (a loop among them) is left
    // to the system, which refuses it with its reason.
    QString at = named;
    for (int step = 0; step <= kMostLinksFollowed; ++step) {
        const QFileInfo info(at);
        if (!info.isSymLink())
            return at;
        at = info.symLinkTarget();
    }
    return named;
}

RegularFileOpen OpenPrivateFile(QFile& file, const QString& fileName, PrivateWrite how)
{
    int handle = -1;
    const RegularFileOpen opened = OpenPrivateHandle(fileName, how, handle);
    if (opened != RegularFileOpen::Opened)
        return opened;
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered |
                                     (how == PrivateWrite::Append ? QIODevice::Append : QIODevice::NotOpen);
    if (!file.open(handle, mode, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        ::close(handle);
        errno = error;
        return RegularFileOpen::Failed;
    }
    return RegularFileOpen::Opened;
}

QString AppendPrivately(const QString& fileName, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat before {};
    const bool existed = ::lstat(name.constData(), &before) == 0;
    errno = 0;
    int handle = -1;
    switch (OpenPrivateHandle(fileName, PrivateWrite::Append, handle)) {
    case RegularFileOpen::NotRegular:
        return QStringLiteral("it is not a regular file");
    case RegularFileOpen::Failed:
        return errno == EMLINK ? QStringLiteral("it has more than one name")
                               : QString::fromLocal8Bit(std::strerror(errno));
    case RegularFileOpen::Opened:
        break;
    }
    struct stat opened {};
    const bool known = ::fstat(handle, &opened) == 0;
    // Straight to the file, with nothing to allocate between its open and the
    // write: a record of memory running out must not leave an empty log.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(handle, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            // A write that takes nothing and names no reason leaves the disk full all the same.
            if (step == 0)
                errno = ENOSPC;
            break;
        }
        written += step;
    }
    const int error = errno;
    if (written != bytes.size() && known)
        TakeBack(handle, name, existed, opened);
    ::close(handle);
    return written == bytes.size() ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

} // namespace platform
