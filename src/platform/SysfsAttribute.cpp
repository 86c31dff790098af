#include "SysfsAttribute.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

int ReadSysfsAttribute(const QString& path, qint64 limit, QByteArray& data)
{
    // open and read themselves, for their errno: sysfs files report their size
    // as a page and fail on read, not on open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    QByteArray bytes;
    char buffer[4096];
    int error = 0;
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = errno;
            break;
        }
        if (count == 0)
            break;
        if (bytes.size() + count > limit) {
            error = EFBIG;
            break;
        }
        bytes.append(buffer, count);
    }
    ::close(fd);
    if (error == 0)
        data = bytes;
    return error;
}

} // namespace platform
