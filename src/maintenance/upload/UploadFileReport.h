#pragma once
// The Info report of the upload window on one list entry: the file's size and
// CRC-32 and, for the firmware kinds, what its header tags and its internal
// checksum say about it.

#include <QString>

#include <optional>

namespace UploadFileReport {

// The report on the file at path, listed as listName under the kind (the kind
// box's text). Nothing, with failure set to the message for the user, when the
// file is there but cannot be read.
std::optional<QString> Build(const QString& path, const QString& listName, const QString& kind, QString& failure);

} // namespace UploadFileReport
