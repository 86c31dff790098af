#include "editor/PastedText.h"

namespace PastedText {

QString AsScript(QString text)
{
    // Each a whole line break of its own, which never joins a CR before it or an LF after it into one.
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

} // namespace PastedText
