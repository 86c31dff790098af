#pragma once
// The shell's special folders, mapped once onto the XDG folders of Linux.

#include <QString>

#include <cstdint>

namespace platform {

// Special-folder numbers as stored and passed around by the program.
enum SpecialFolder : int32_t {
    CSIDL_PERSONAL = 5,        // the user's documents
    CSIDL_APPDATA = 26,        // application data (XDG data home)
    CSIDL_LOCAL_APPDATA = 28,  // local application data (XDG config home)
    CSIDL_COMMON_APPDATA = 35, // application data of all users (first system XDG data folder)
};

// The folder's path without a trailing separator; empty when there is none.
QString GetSpecialFolderPath(int32_t csidl);

// The folder that holds the running program file, without a trailing separator.
QString ProgramFolder();

} // namespace platform
