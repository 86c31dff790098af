#pragma once
// Files that a user or a script names are read only when they are regular
// files: the open of a FIFO or a terminal can block for ever, and a device
// such as /dev/zero has no end to read to.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QFile;

namespace platform {

enum class RegularFileOpen { Opened, NotRegular, Failed };

// Opens the file (its name set) for reading. What the name names is looked at
// before the open, so that nothing can block it, and what was opened after it,
// so that an entry swapped in between is refused too. Failed leaves errno
// saying why.
RegularFileOpen OpenRegularFile(QFile& file);

// "it is larger than 64 MiB": the refusal of a file beyond a reader's bound.
QString LargerThan(qint64 bound);

// True when the path names an entry that exists and is not a regular file.
bool IsIrregularFile(const QString& path);

// Reads the whole file when it is a regular file of at most `bound` bytes;
// otherwise no bytes, and refusal says why ("it is not a regular file", "it
// is larger than 64 MiB", or the system's reason). The open never waits, and
// no more than the bound is read even from a file that grows meanwhile.
[[nodiscard]] std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 bound, QString& refusal);

// The same, handed to `take` in pieces of at most pieceBytes as they are read,
// so that no more than one piece is held whatever the file's size: empty once
// every piece is taken, otherwise why not (ReadRegularFile's refusals), with
// the pieces taken until then.
[[nodiscard]] QString ReadRegularFileInPieces(const QString& path, qint64 bound, qint64 pieceBytes,
                                              const std::function<void(QByteArrayView)>& take);

// The same for the entry `name` of the folder open as the descriptor `folder`,
// reached through it: a link in the entry's place is refused, never followed.
[[nodiscard]] std::optional<QByteArray> ReadRegularFileAt(int folder, const QString& name, qint64 bound,
                                                          QString& refusal);
[[nodiscard]] QString ReadRegularFileInPiecesAt(int folder, const QString& name, qint64 bound, qint64 pieceBytes,
                                                const std::function<void(QByteArrayView)>& take);

} // namespace platform
