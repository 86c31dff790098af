#pragma once
// The dedication message of the Help menu, offered on a few days of April.

#include <QDate>
#include <QString>

namespace Dedication {

// From 18 to 23 April.
bool Offered(const QDate& today);

// Three paragraphs, a blank line between them.
QString Text();

} // namespace Dedication
