#include "platform/HostFile.h"

#include "platform/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

int OpenFlags(HostFile::Disposition disposition)
{
    switch (disposition) {
    case HostFile::CreateNew:
        return O_CREAT | O_EXCL;
    case HostFile::CreateAlways:
        return O_CREAT | O_TRUNC;
    case HostFile::OpenExisting:
        return 0;
    case HostFile::OpenAlways:
        return O_CREAT;
    case HostFile::TruncateExisting:
        return O_TRUNC;
    }
    return 0;
}

// A missing folder on the way is told apart from a missing file, and a
// folder opened as a file is refused access, as the scripts' error numbers do.
int32_t PathError(int err, const QString& path)
{
    if (err == ENOENT && !QFileInfo(path).absoluteDir().exists())
        return ERROR_PATH_NOT_FOUND;
    if (err == EISDIR)
        return ERROR_ACCESS_DENIED;
    return WinErrorFromErrno(err);
}

} // namespace

HostFile::HostFile(HostFile&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept
{
    if (this != &other) {
        int32_t ignored = 0;
        Close(ignored);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

HostFile::~HostFile()
{
    int32_t ignored = 0;
    Close(ignored);
}

HostFile HostFile::Open(const QString& path, Disposition disposition, int32_t& winError)
{
    if (path.isEmpty()) {
        winError = ERROR_PATH_NOT_FOUND;
        return HostFile();
    }
    const QByteArray name = QFile::encodeName(path);
    int descriptor = -1;
    do
        descriptor = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | OpenFlags(disposition), 0666);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        winError = PathError(errno, path);
        return HostFile();
    }
    return HostFile(descriptor);
}

std::optional<uint32_t> HostFile::Move(qint64 offset, int whence, int32_t& winError)
{
    const off_t reached = ::lseek(m_descriptor, off_t(offset), whence);
    if (reached < 0) {
        winError = WinErrorFromErrno(errno);
        return std::nullopt;
    }
    return uint32_t(reached);
}

std::optional<uint32_t> HostFile::Seek(uint32_t position, int32_t& winError)
{
    return Move(position, SEEK_SET, winError);
}

std::optional<uint32_t> HostFile::Position(int32_t& winError) { return Move(0, SEEK_CUR, winError); }

std::optional<uint32_t> HostFile::SeekToEnd(int32_t& winError) { return Move(0, SEEK_END, winError); }

std::optional<QByteArray> HostFile::Read(qsizetype count, int32_t& winError)
{
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_descriptor, bytes.data() + done, size_t(count - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            winError = WinErrorFromErrno(errno);
            return std::nullopt;
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

bool HostFile::Write(QByteArrayView bytes, int32_t& winError)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(m_descriptor, bytes.data() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0) {
            winError = WinErrorFromErrno(errno);
            return false;
        }
        done += put;
    }
    return true;
}

std::optional<qint64> HostFile::Size(int32_t& winError)
{
    struct stat info {};
    if (::fstat(m_descriptor, &info) != 0) {
        winError = WinErrorFromErrno(errno);
        return std::nullopt;
    }
    return qint64(info.st_size);
}

bool HostFile::Close(int32_t& winError)
{
    if (m_descriptor < 0)
        return true;
    // The descriptor is gone whatever close reports; it is never closed twice.
    const int result = ::close(std::exchange(m_descriptor, -1));
    if (result != 0 && errno != EINTR) {
        winError = WinErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool DeleteHostFile(const QString& path, int32_t& winError)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return true;
    winError = PathError(errno, path);
    return false;
}

bool HostFileExists(const QString& path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

} // namespace platform
