#include "mdlAccessCheck.h"

#include "platform/FilePaths.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mdlAccessCheck {
namespace {
constexpr int32_t kReadData = 0x0001;  // also: list a folder
constexpr int32_t kWriteData = 0x0002; // also: add a file to a folder
constexpr int32_t kAppendData = 0x0004;
constexpr int32_t kExecute = 0x0020; // also: traverse a folder
} // namespace

int32_t GetFolderAccess(const QString& path, int32_t desiredAccess)
{
    const QByteArray name = QFile::encodeName(platform::SystemPath(path));
    struct stat info {};
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0)
        return -1;

    const bool folder = S_ISDIR(info.st_mode);
    int mode = 0;
    if (desiredAccess & kReadData)
        mode |= R_OK;
    if (desiredAccess & (kWriteData | kAppendData))
        mode |= W_OK;
    // Executing a data file is never what a caller means by full access to it;
    // for a folder every use needs the right to pass through it.
    if (folder ? mode != 0 || (desiredAccess & kExecute) : desiredAccess == FILE_GENERIC_EXECUTE)
        mode |= X_OK;
    if (mode == 0)
        return 0;
    return ::faccessat(AT_FDCWD, name.constData(), mode, AT_EACCESS) == 0 ? desiredAccess : 0;
}

} // namespace mdlAccessCheck
