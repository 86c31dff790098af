#include "FilePaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString SystemPath(const QString& fileName) { return QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')); }

bool OpenPrivateAppend(QFile& file, const QString& fileName)
{
    // Non-blocking, so that a FIFO put in its place cannot hold the open.
    const int handle = ::open(QFile::encodeName(fileName).constData(),
                              O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (handle < 0)
        return false;
    struct stat info {};
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || ::fchmod(handle, S_IRUSR | S_IWUSR) != 0 ||
        !file.open(handle, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return false;
    }
    return true;
}

} // namespace platform
