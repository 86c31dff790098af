#pragma once
// The text forms in which the data logger writes the data of a record.

#include <QByteArray>

#include <cstdint>

namespace LogRecordBody {

// The first count bytes of data (never more than it holds) as lines of SEQ
// commands: "<SEQ ", two upper-case hexadecimal digits per byte, ">" and
// lineEnd. A line holds (lineWidth - 6) / 2 bytes, at least one.
QByteArray SeqHex(const QByteArray& data, int32_t count, int32_t lineWidth, const QByteArray& lineEnd);

// The data with the control bytes 0 to 31, "<", ">" and 127 written as their
// bracketed names ("<NUL>" ... "<US>", "<LT>", "<GT>", "<DEL>"), every other
// byte as itself.
QByteArray Notation(const QByteArray& data);

} // namespace LogRecordBody
