#pragma once
// Text that comes into a script from another program, by a paste or a drop:
// the separators such programs put between lines and paragraphs (U+2028,
// U+2029) become line breaks, the only kind a script has.

#include <QString>

namespace PastedText {

QString AsScript(QString text);

} // namespace PastedText
