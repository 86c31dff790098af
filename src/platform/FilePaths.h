#pragma once
// File names from stored files and scripts, which may use "\" as the folder
// separator, made ready for the file system.

#include <QString>

namespace platform {

// The name with every "\" turned into "/".
QString SystemPath(const QString& fileName);

} // namespace platform
