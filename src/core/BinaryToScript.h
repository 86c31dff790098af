#pragma once
// Printer bytes written back as script text that, run again, gives the same
// bytes: lines of SEQ commands, or the readable form of kiosk printer data.
// The results are script text bytes (code page 1252).

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace BinaryToScript {

// The first count bytes of data (never more than it holds) as lines of
// "<SEQ ", two upper-case hexadecimal digits per byte, ">" and lineEnd, with
// (lineWidth - 6) / 2 bytes per line. A width below 8 holds no byte per line
// and gives no text.
std::optional<QByteArray> BinaryToQuorvelSEQ(const QByteArray& data, int32_t count, int32_t lineWidth,
                                             const QByteArray& lineEnd = QByteArrayLiteral("\n"));

// The first count bytes of kiosk printer data: printable characters as
// themselves, control bytes as their bracketed names, other bytes as bracketed
// decimal numbers (three digits each when padded), every ESC and RS sequence
// on a line of its own, and the data blocks of the length-prefixed ESC
// commands as SEQ commands.
QByteArray KioskPrinterBinaryToQuorvel(const QByteArray& data, int32_t count, bool padded);

} // namespace BinaryToScript
