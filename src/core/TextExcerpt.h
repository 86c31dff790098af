#pragma once
// A short, readable piece of text from bytes of any kind, for messages that
// quote a file without letting its size or its control bytes into the message.

#include <QByteArray>
#include <QString>

namespace mdlGeneral {

// At most this many bytes of the input stand in an excerpt.
inline constexpr qsizetype kExcerptBytes = 80;

// The bytes around offset, within the line that holds it and without the
// blanks at its ends; at most kExcerptBytes of them, with "..." where the line
// goes on. Printable characters (UTF-8 included) stand as they are, a backslash
// as "\\", and every other byte as "\xNN".
QString TextExcerpt(const QByteArray& bytes, qsizetype offset);

} // namespace mdlGeneral
