#pragma once
// Which of the asked access rights the current user holds on a file or folder.

#include <QString>

#include <cstdint>

namespace mdlAccessCheck {

// Access masks as callers store and compare them.
constexpr int32_t FILE_GENERIC_READ = 0x120089;
constexpr int32_t FILE_GENERIC_WRITE = 0x120116;
constexpr int32_t FILE_GENERIC_EXECUTE = 0x1200A0;
constexpr int32_t FILE_READ_WRITE = 0x12019F;
constexpr int32_t FILE_ALL_ACCESS = 0x1F01FF;

// The whole desired mask when the user holds every right it asks for, 0 when
// not, -1 when the path cannot be examined.
int32_t GetFolderAccess(const QString& path, int32_t desiredAccess);

} // namespace mdlAccessCheck
