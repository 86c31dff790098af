#pragma once
// The port strings a user can choose a transmit port from, built from the
// serial and parallel devices present and the fixed entries.

#include "platform/PortDevices.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace comm {

// The entry that asks for a network address instead of naming a port.
inline const QString kNetworkDevice = QStringLiteral("Network Device...");

// Which entries the list holds, and how serial and parallel ports are found.
struct PortListChoice {
    // Probing: bare "COMn:" (n 1..64) and "LPTn:" names. Otherwise the device
    // list: "COM3: (/dev/ttyUSB0)", serial and parallel together in logical order.
    bool bolNonStandardEnum = false;
    bool BolSelectSerial = false;
    bool BolSelectParallel = false;
    bool BolSelectNetwork = false;
    bool BolSelectEmulation = false;
};

// Receives the debug trace tags of the probing, without the "CLSCOMM:" prefix.
using PortListTrace = std::function<void(const QString& tag)>;

// Serial and parallel entries first, then the printer entries ("DRIVER: ...",
// "USB Printer: ...") as given, then "Network Device...", then "Emulation Mode".
QStringList BuildPortsList(const QList<platform::PortDevice>& serial, const QList<platform::PortDevice>& parallel,
                           const PortListChoice& choice, const PortListTrace& trace,
                           const QStringList& printerEntries = {});

} // namespace comm
