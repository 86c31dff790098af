#pragma once
// Test helpers that give every test process its own XDG folders.

#include <QString>

namespace qvtest {

// Points XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_DATA_DIRS and XDG_RUNTIME_DIR at a
// fresh temporary tree for the whole process; call before the application
// object exists.
void IsolateUserFolders();

// The root of that tree.
QString IsolatedRoot();

// The isolated runtime folder (private to the user, as the system makes it).
QString RuntimeFolder();

// Removes everything below the isolated configuration and data folders, so that
// a test can start from an empty configuration.
void ClearUserFolders();

} // namespace qvtest
