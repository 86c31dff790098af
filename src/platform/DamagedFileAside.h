#pragma once
// Keeps a damaged file of the program's own under a name beside it that the
// program's next write of the file leaves alone, for the user to look into.

#include <QString>

#include <optional>

namespace platform {

// Where a damaged file is kept; when that name is taken, the copy takes it
// with ".2", ".3", ... added.
QString DamagedCopyPath(const QString& path);

// Gives the file, made readable by its user only, the first free name of
// DamagedCopyPath as a second name, so that a later write of the file leaves
// the copy as it is; where the file system makes no second name, the copy is
// a private file of its bytes. The name, or none with errno saying why.
std::optional<QString> KeepDamagedCopy(const QString& path);

// Moves the file (the target of a link in its place) to the first free name
// of DamagedCopyPath, readable by its user only. The name, or none with errno
// saying why: the file then stays as it is.
std::optional<QString> SetDamagedFileAside(const QString& path);

} // namespace platform
