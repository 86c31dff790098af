#pragma once
// Block indent and outdent of selected lines with Tab: one tab more or less at
// the start of every line of the block (CR LF line breaks).

#include <QString>

namespace BlockIndent {

// The lines with a tab in front of each; the first line only when it starts a
// line of the text (lineStart).
QString Indent(const QString& block, bool lineStart);
// The lines with one leading tab fewer each.
QString Outdent(const QString& block);

} // namespace BlockIndent
