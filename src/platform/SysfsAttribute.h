#pragma once
// Reads one attribute file of the kernel's device tree (sysfs), bounded.

#include <QByteArray>
#include <QString>

namespace platform {

// The whole file, at most limit bytes; 0, or the errno value of the failure
// (EFBIG when the file holds more). data is left alone on failure.
[[nodiscard]] int ReadSysfsAttribute(const QString& path, qint64 limit, QByteArray& data);

} // namespace platform
