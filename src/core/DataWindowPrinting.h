#pragma once
// Printing of a data window's text (a script, the return-data panel) with the
// program's page frame: title, date and version, document name, page numbers.

#include <QString>

#include <cstdint>

namespace mdlGeneral {

// The page frame's title.
inline const QString PrintoutTitle = QStringLiteral("Quorvel Printout");

// Prints the text (lines separated by CR LF) in a fixed-pitch font of the
// given size on the printer the user chooses; a cancelled dialog or a failure
// ends the job without a message.
void PrintDataWindow(const QString& text, int16_t fontSize, const QString& documentName);

} // namespace mdlGeneral
