#pragma once
// The program's file routines. File names may use "\" or "/" as separator.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace mdlFileFunctions {

// True when a file or folder matches the name; "*" and "?" in its last part
// match as wildcards.
bool FileExists(const QString& name);

// The file's first length bytes (length -1: all of them, and length receives the
// file's size) as code page 1252 text. For a missing file: the empty text, and
// length stays as it is. Failures are reported as "File:strGetTextFileData".
QString strGetTextFileData(const QString& fileName, int32_t& length);

// The name after the last separator; the whole name when it has none.
QString RemovePath(const QString& fileName);

// The path with every "%app%" (lower case only) replaced by the shared data folder.
QString ExpandAppPath(const QString& path);

// The file's size; 0 when it cannot be opened or holds 2 GiB or more.
int32_t GetFileSizeByName(const QString& fileName);

// Replaces the file's content with bytes in one step: a failed or interrupted
// write leaves the old file whole. 0, or the Windows error number of the failure.
[[nodiscard]] int32_t WriteWholeFile(const QString& fileName, const QByteArray& bytes);

// Reads the whole file into bytes when it is a regular file of at most bound
// bytes; each reader names the bound that fits what it reads. 0, or the
// Windows error number of the failure (ERROR_ACCESS_DENIED for what is not a
// regular file, ERROR_NOT_ENOUGH_MEMORY for a file beyond the bound), and
// failure then names the file and why: "/data/big.qwx: it is larger than
// 512 MiB", "/data/pipe: it is not a regular file".
[[nodiscard]] int32_t ReadWholeFile(const QString& fileName, qint64 bound, QByteArray& bytes, QString& failure);

// The block size of the program's file loads.
inline constexpr int32_t kLoadBlockSize = 0x10000;

// Reads a regular file of at most bound bytes (at most 2 GiB) into bytes;
// size -1 reads all of it and receives its length. With showProgress the
// file is read in blocks, and more than eight of them show the installed
// progress display, whose Cancel gives empty bytes. A missing file gives
// empty bytes and leaves size alone; a failed read tells the user, naming the
// file and why ("it is not a regular file", "it is larger than 128 MiB"),
// gives empty bytes and sets size to -1.
QByteArray LoadFileWithProgress(const QString& fileName, qint64 bound, int32_t& size, bool showProgress,
                                int32_t blockSize);

} // namespace mdlFileFunctions
