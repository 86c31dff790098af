#include "FilePaths.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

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

} // namespace

QString SystemPath(const QString& fileName) { return QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')); }

QString FollowedLink(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? QFileInfo(info.symLinkTarget()).absoluteFilePath() : target;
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
    // Straight to the file, with nothing to allocate between its open and the
    // write: a record of memory running out must not leave an empty log.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(handle, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        written += step;
    }
    const int error = errno;
    ::close(handle);
    return written == bytes.size() ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

} // namespace platform
