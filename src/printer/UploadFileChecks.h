#pragma once
// The two frames that mark a checksummed printer file: a big-endian payload
// length, the payload and the CRC-32 of the payload; or a block whose last two
// bytes hold a 16-bit end-around-carry sum of its middle bytes.

#include <QByteArray>
#include <QString>

namespace UploadFileChecks {

// The whole block is length, payload (at least one byte) and CRC-32.
bool CRC32FrameMatches(const QByteArray& bytes);
// The text as code page 1252 bytes.
bool CRC32FrameMatchesText(const QString& text);
// The sum of the bytes from offset 3 to the third-last, a carry out of the
// low 16 bits added with the next byte, equals the last two bytes (high first).
bool Sum16FrameMatches(const QByteArray& bytes);
bool Sum16FrameMatchesText(const QString& text);

} // namespace UploadFileChecks
