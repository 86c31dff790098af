#pragma once
// The serial connection of a boot loader run: which transmit ports can carry
// one.

#include <QString>

namespace BootPort {

// A "COMn:" name, or the path of a serial device node as the connection opens it.
bool IsSerialPort(const QString& portText);

} // namespace BootPort
