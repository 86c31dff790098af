#pragma once
// File names from stored files and scripts, which may use "\" as the folder
// separator, made ready for the file system; and the one way the programs
// open a file they write on their own (logs, error records, recovery copies,
// captures), which no link, FIFO or device put in its place can redirect or block.

#include "RegularFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QString>

namespace platform {

// The name with every "\" turned into "/".
QString SystemPath(const QString& fileName);

// The absolute path of the file the name stands for: a symbolic link is
// followed to its end, also when that end does not exist yet.
QString FollowedLink(const QString& fileName);

// Files that hold what the user sent and what the printer said (logs, error
// records, recovery copies) are created readable by their user only.
inline constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

enum class PrivateWrite {
    Append,    // after what the file holds
    Replace,   // from the start; what it held is dropped once it is known to be a regular file
    CreateNew, // only under a name nobody has taken (Failed with EEXIST otherwise)
};

// Opens the file for writing, unbuffered: created readable by its user only,
// and an existing one made so. Only a regular file is written: a symbolic link
// in its place is not followed, and a FIFO or a device is refused without the
// open waiting for a reader (NotRegular). A file with more than one name is
// refused too (Failed, errno EMLINK). Failed leaves errno saying why.
[[nodiscard]] RegularFileOpen OpenPrivateFile(QFile& file, const QString& fileName, PrivateWrite how);

// Appends the bytes to the file opened as above; empty when all of them were
// written, otherwise why not, as a phrase for a message.
QString AppendPrivately(const QString& fileName, const QByteArray& bytes);

} // namespace platform
