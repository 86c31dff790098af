#pragma once
// The text forms in which the data logger writes the data of a record.

#include <QByteArray>

#include <cstdint>

namespace LogRecordBody {

// The data with the control bytes 0 to 31, "<", ">" and 127 written as their
// bracketed names ("<NUL>" ... "<US>", "<LT>", "<GT>", "<DEL>"), every other
// byte as itself.
QByteArray Notation(const QByteArray& data);

} // namespace LogRecordBody
