#include "UsbHoldingTable.h"

#include "platform/Ieee1284Id.h"

#include <QHash>

QString UsbHoldingTable::InterfacePath(const platform::UsbPrinterRecord& printer)
{
    return QStringLiteral("USB#VID_%1&PID_%2#%3#%4")
        .arg(printer.vendorId, printer.productId, printer.serialNumber, printer.devicePath);
}

QStringList UsbHoldingTable::Rebuild(const QList<platform::UsbPrinterRecord>& printers, const Namer& namer)
{
    m_rows.clear();
    QHash<QString, int> repeats;
    QStringList portStrings;
    for (const platform::UsbPrinterRecord& printer : printers) {
        const QString interfacePath = InterfacePath(printer);
        QString text = interfacePath;
        QString guid;
        if (namer)
            namer(text, guid);
        if (text == interfacePath) {
            if (printer.vendorId.isEmpty() && printer.productId.isEmpty())
                continue;
            QString name = platform::Ieee1284DisplayName(printer.deviceId);
            if (name.isEmpty())
                name = QStringLiteral("Unknown Printer");
            text = QStringLiteral("USB Printer: %1 (VID:%2 PID:%3)").arg(name, printer.vendorId, printer.productId);
        }
        // Identical printers without serial numbers are told apart by their order.
        const int repeat = repeats[text]++;
        if (repeat > 0)
            text += QStringLiteral(" (%1)").arg(repeat);
        m_rows.append({text, printer.devicePath, guid, printer.parentKey});
        portStrings.append(text);
    }
    return portStrings;
}

const UsbHoldingTable::Row* UsbHoldingTable::Find(const QString& portString) const
{
    for (const Row& row : m_rows) {
        if (row.portString == portString)
            return &row;
    }
    return nullptr;
}

QString UsbHoldingTable::DevicePath(const QString& portString) const
{
    const Row* row = Find(portString);
    return row ? row->devicePath : QString();
}

QString UsbHoldingTable::ParentKey(const QString& portString) const
{
    const Row* row = Find(portString);
    return row ? row->parentKey : QString();
}

QString UsbHoldingTable::PrinterGuid(const QString& portString) const
{
    const Row* row = Find(portString);
    return row ? row->printerGuid : QString();
}

QString UsbHoldingTable::PortOfDevice(const QString& devicePath) const
{
    for (const Row& row : m_rows) {
        if (row.devicePath.compare(devicePath, Qt::CaseInsensitive) == 0)
            return row.portString;
    }
    return {};
}
