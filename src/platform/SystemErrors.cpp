#include "SystemErrors.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {
// One table serves both directions; the first row of a Windows number gives its errno.
constexpr std::pair<int32_t, int> kErrorTable[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOTDIR},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_TOO_MANY_OPEN_FILES, ENFILE},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_ACCESS_DENIED, EPERM},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_NOT_READY, ENXIO},
    {ERROR_GEN_FAILURE, EIO},
    {ERROR_SHARING_VIOLATION, EBUSY},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_SEM_TIMEOUT, ETIMEDOUT},
    {ERROR_MOD_NOT_FOUND, ELIBACC},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_OPERATION_ABORTED, ECANCELED},
    {ERROR_DEVICE_NOT_CONNECTED, ENODEV},
};
} // namespace

int32_t WinErrorFromErrno(int err)
{
    if (err == 0)
        return ERROR_SUCCESS;
    for (const auto& [win, posix] : kErrorTable)
        if (posix == err)
            return win;
    return ERROR_GEN_FAILURE;
}

QString SystemErrorText(int32_t winError)
{
    for (const auto& [win, posix] : kErrorTable)
        if (win == winError)
            return QString::fromLocal8Bit(std::strerror(posix));
    return QString();
}

} // namespace platform
