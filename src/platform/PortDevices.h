#pragma once
// The names "COMn:" and "LPTn:" of the ports the program shows and stores,
// mapped to the machine's serial and parallel device nodes.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

struct PortDevice {
    QString portName;   // "COM3:"
    QString devicePath; // "/dev/ttyUSB0"
};

// Numbers the given serial device names (ttyS*, ttyUSB*, ttyACM*, ...) in a
// fixed order: by family (ttyS, ttyUSB, ttyACM, then others by name), then by
// number; COM1 upward.
QList<PortDevice> NumberSerialDevices(const QStringList& deviceNames);
// Numbers parallel devices: lpN and parportN both give LPT(N+1); lp wins.
QList<PortDevice> NumberParallelDevices(const QStringList& deviceNames);

// The serial and parallel ports present on this machine.
QList<PortDevice> SerialPortDevices();
QList<PortDevice> ParallelPortDevices();

// The device node for a port name: "COMn:"/"LPTn:" (with or without the colon)
// looked up in the lists above; a path (starting with "/") stands for itself;
// empty when unknown.
QString DevicePathForPort(const QString& portName);
// The same for one kind: "COMn:" (or a path) only, "LPTn:" (or a path) only.
QString SerialDevicePath(const QString& portName);
QString ParallelDevicePath(const QString& portName);

// The product name the device database holds for a device node ("FT232R USB
// UART"); empty when it has none.
QString DeviceModelName(const QString& devicePath);

} // namespace platform
