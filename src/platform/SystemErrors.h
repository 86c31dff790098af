#pragma once
// Windows error numbers, which the program shows and stores, from errno values.

#include <QString>

#include <cstdint>

namespace platform {

enum WinError : int32_t {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_TOO_MANY_OPEN_FILES = 4,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_WRITE_PROTECT = 19,
    ERROR_NOT_READY = 21,
    ERROR_GEN_FAILURE = 31,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_DISK_FULL = 112,
    ERROR_SEM_TIMEOUT = 121,
    ERROR_MOD_NOT_FOUND = 126,
    ERROR_FILENAME_EXCED_RANGE = 206,
    ERROR_OPERATION_ABORTED = 995,
    ERROR_DEVICE_NOT_CONNECTED = 1167,
};

// The Windows number for an errno value; ERROR_GEN_FAILURE when none fits.
int32_t WinErrorFromErrno(int err);

// The system's text for a Windows error number; empty when it has none.
QString SystemErrorText(int32_t winError);

} // namespace platform
