#pragma once
// The USB printers present, under the port strings the user chooses from, and
// the way back from a port string to the printer's node.

#include "platform/UsbPrinters.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class UsbHoldingTable {
public:
    struct Row {
        QString portString;  // shown to the user and stored as transmit port; unique in the table
        QString devicePath;  // the node that opens the printer
        QString printerGuid; // the owner's printer profile for the device; empty when none
        QString parentKey;   // the USB device's sysfs path
    };

    // The owner may replace the text (the printer's InterfacePath on entry)
    // with a display string and fill in the GUID.
    using Namer = std::function<void(QString& text, QString& guid)>;

    // The printer as a USB interface path, "USB#VID_04B8&PID_0E15#<serial>#<node>":
    // the form the owner's printer profiles match their USB ids against.
    static QString InterfacePath(const platform::UsbPrinterRecord& printer);

    // Empties the table and fills it from the printers in their order; no namer
    // leaves the naming to the IDs. Returns the port strings.
    QStringList Rebuild(const QList<platform::UsbPrinterRecord>& printers, const Namer& namer);

    // By exact port string; empty when not found.
    QString DevicePath(const QString& portString) const;
    QString ParentKey(const QString& portString) const;
    QString PrinterGuid(const QString& portString) const;
    // The port string of a device path, compared without regard to case; empty when not found.
    QString PortOfDevice(const QString& devicePath) const;

    const QList<Row>& Rows() const { return m_rows; }

private:
    const Row* Find(const QString& portString) const;

    QList<Row> m_rows;
};
