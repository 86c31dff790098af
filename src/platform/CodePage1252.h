#pragma once
// Converts text between code page 1252, in which scripts and ANSI files are
// stored, and QString.

#include <QByteArray>
#include <QString>

namespace platform {

// Every byte becomes one character; the five bytes the code page leaves
// undefined become the control characters of the same number.
QString FromCp1252(const QByteArray& bytes);

// Every character becomes one byte; a character the code page lacks becomes '?'.
QByteArray ToCp1252(const QString& text);
// The same into Bytes, re-using its memory when it holds enough: a caller that
// converts text after text keeps one array.
void ToCp1252(const QString& text, QByteArray& bytes);

} // namespace platform
