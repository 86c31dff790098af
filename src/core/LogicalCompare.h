#pragma once
// Natural ("logical number") order of texts, as people expect lists of names
// such as ports to be sorted: COM2 before COM10.

#include <QStringView>

namespace mdlGeneral {

// -1, 0 or 1 as a sorts before, with or after b. Runs of the digits 0-9
// compare by their value, other characters without regard to case; a text
// that is the beginning of the other sorts first.
int CompareLogical(QStringView a, QStringView b);

} // namespace mdlGeneral
