#pragma once
// The listed printer profiles and the current printer: the start-up scan of the
// Printers folder, printer selection and look-ups in the list.

#include <QString>

#include <cstdint>

namespace mdlPrinterDecFunctions {

// The most profiles the printer menu lists.
inline constexpr int32_t MaximumPrinters = 128;

// Lists the description files of the shared data folder's Printers folder,
// selects the remembered printer and settles the paper width. On the first
// start nothing was remembered, so a width is taken without asking. False when
// the program cannot go on (the user has been told why).
[[nodiscard]] bool LoadPrinterDescriptions(bool bolFirstStart = false);

// Makes the listed profile with that GUID (letter case aside) the current
// printer, read in full into a new profile object; the all-zero GUID selects
// the generic profile. False when it is not listed or its file cannot be read;
// the current printer then stays as it was.
bool SetCurrentPrinterByGUID(const QString& GUID);

// The name of the first listed profile with that GUID, letter case aside; empty when none.
QString GetPrinterNameFromGUID(const QString& GUID);
// The GUID of the first listed profile with exactly that name; empty when none.
QString GetPrinterGUIDFromName(const QString& name);

// Lists the generic profile, once, and makes it the current printer.
void AddGenericPrinter();

} // namespace mdlPrinterDecFunctions
