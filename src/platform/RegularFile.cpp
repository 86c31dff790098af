#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// errno is that of the failed look when the entry could not be looked at.
bool IsRegular(const QString& path, bool& looked)
{
    struct stat entry {};
    looked = ::stat(QFile::encodeName(path).constData(), &entry) == 0;
    return looked && S_ISREG(entry.st_mode);
}

} // namespace

RegularFileOpen OpenRegularFile(QFile& file)
{
    bool looked = false;
    if (!IsRegular(file.fileName(), looked))
        return looked ? RegularFileOpen::NotRegular : RegularFileOpen::Failed;
    // Opened without waiting, so that a FIFO swapped in after the look cannot block.
    const int descriptor =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return RegularFileOpen::Failed;
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        return RegularFileOpen::NotRegular;
    }
    // Reads of a regular file never wait anyway; the flag is only dropped so
    // that the file reads as one opened the ordinary way.
    (void)::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return RegularFileOpen::Failed;
    }
    return RegularFileOpen::Opened;
}

bool IsIrregularFile(const QString& path)
{
    bool looked = false;
    return !IsRegular(path, looked) && looked;
}

} // namespace platform
