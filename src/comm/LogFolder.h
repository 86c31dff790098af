#pragma once
// The data logger's files in its folder: which names are allowed, which files
// are its own, and keeping the folder within its size limit.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace LogFolder {

// 1 to 260 characters, no control character and none of " \ / : * ? < > |.
bool IsValidFileName(const QString& name);
// 1 to 260 characters, no control character and none of " * ? < > |.
bool IsValidPath(const QString& path);

// Names of the logger's files made from stamps of the same shape as stamp (any
// digits where stamp has digits): the stamp, an optional "_" and four-digit
// sequence number, an optional "_RX" or "_TX", and ".log" or ".xml".
QRegularExpression OwnFileNames(const QString& stamp);

// While the logger's own files in folder (ownNames; hidden files, links and
// other people's files are never counted or touched) add up to more than limit
// bytes, deletes the oldest one that was last written before now, is writable
// and is not in keep (canonical paths). A failed delete is passed over.
void ApplySizeLimit(const QString& folder, const QRegularExpression& ownNames, int64_t limit, const QStringList& keep);

} // namespace LogFolder
