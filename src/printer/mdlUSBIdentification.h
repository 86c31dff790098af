#pragma once
// Names a USB printer from its device path by the USB id patterns of the listed
// printer profiles.

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

// What one listed printer profile contributes to the identification.
struct USBPrinterClaim {
    QString PrinterName;
    QString PrinterGUID;
    // Comma-separated vendor-id patterns.
    QString USBVendorID;
    // Comma-separated product-id patterns with their priority, serial and name markers.
    QString USBProductID;
};

// The identifiers a USB printer's device path holds.
struct USBDeviceIds {
    QString VID;
    QString PID;
    QString Serial;
};

// VID and PID (upper case) after the first "VID_" and "PID_", and the serial
// part that follows the PID up to the next "#", upper case with "&" shown as "-".
USBDeviceIds ParseUSBDevicePath(const QString& devicePath);

class USBPrinterIdentifier {
public:
    // Reads the printer name of a device path from its IEEE 1284 device ID;
    // empty when it cannot.
    using DeviceNameReader = std::function<QString(const QString& devicePath)>;

    // The profiles in list order; forceUSBSerial always shows the serial number.
    USBPrinterIdentifier(QList<USBPrinterClaim> profiles, bool forceUSBSerial, DeviceNameReader readDeviceName);

    // "USB Printer: " and the display name (and the serial number in brackets
    // where asked for), with GUID set to the claiming profile's; the device path
    // itself, and GUID unchanged, when no profile claims the device.
    QString IdentifyUSBPrinter(const QString& DevicePath, QString& GUID) const;

private:
    QList<USBPrinterClaim> m_profiles;
    bool m_forceUSBSerial;
    DeviceNameReader m_readDeviceName;
};
