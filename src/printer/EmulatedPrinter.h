#pragma once
// The shipped printer profile of the kiosk printer that the built-in emulator
// emulates: a first start selects it together with the emulator's port.

#include <QString>

namespace EmulatedPrinter {

inline const QString PrinterGUID = QStringLiteral("5D1B7C3A2E9F4B60A8C4E1F20D3B6A97");
inline const QString FileName = QStringLiteral("NorvaleMRX4730.qpd");

} // namespace EmulatedPrinter
