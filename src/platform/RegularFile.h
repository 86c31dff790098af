#pragma once
// Files that a user or a script names are read only when they are regular
// files: the open of a FIFO or a terminal can block for ever, and a device
// such as /dev/zero has no end to read to.

#include <QString>

class QFile;

namespace platform {

enum class RegularFileOpen { Opened, NotRegular, Failed };

// Opens the file (its name set) for reading. What the name names is looked at
// before the open, so that nothing can block it, and what was opened after it,
// so that an entry swapped in between is refused too. Failed leaves errno
// saying why.
RegularFileOpen OpenRegularFile(QFile& file);

// True when the path names an entry that exists and is not a regular file.
bool IsIrregularFile(const QString& path);

} // namespace platform
