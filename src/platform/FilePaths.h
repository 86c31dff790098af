#pragma once
// File names from stored files and scripts, which may use "\" as the folder
// separator, made ready for the file system.

#include <QFile>
#include <QFileDevice>
#include <QString>

namespace platform {

// The name with every "\" turned into "/".
QString SystemPath(const QString& fileName);

// Files that hold what the user sent and what the printer said (logs, error
// records, recovery copies) are created readable by their user only.
inline constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Opens the file for appending, creating it readable by its user only and
// making an existing one so. A symbolic link, or anything but a regular file,
// in its place is refused (false), so the text never lands in another file.
[[nodiscard]] bool OpenPrivateAppend(QFile& file, const QString& fileName);

} // namespace platform
