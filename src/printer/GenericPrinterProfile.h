#pragma once
// The data of the generic printer profile, which stands for any device on a
// port when no printer description applies.

#include <QString>
#include <QStringList>

namespace GenericPrinterProfile {

// The all-zero identifier that marks the generic profile.
inline const QString PrinterGUID = QStringLiteral("00000000000000000000000000000000");
inline const QString PrinterName = QStringLiteral("Generic Communication Device");

// Its editor commands in the command list format: twelve lines, each
// "DisplayName TAB Category TAB Description TAB Command" and CR LF, all in the
// category "Editor Commands".
QString Commands();

// Every baud rate from 110 to 921600.
QStringList AvailableCOMRates();

// One empty option: the generic profile has no paper widths.
QStringList WidthOptionsInMM();

} // namespace GenericPrinterProfile
