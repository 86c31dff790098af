#include "editor/PastedText.h"

namespace PastedText {

QString AsScript(QString text)
{
    // The editor shows a U+2028 as a line break that a save cannot keep.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace PastedText
