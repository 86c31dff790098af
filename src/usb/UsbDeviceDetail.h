#pragma once
// The block of detail lines that describes one connected USB device (its
// descriptors, pipes, configuration, interfaces and endpoints), and the
// hexadecimal texts it is written with.

#include "usb/USBNodeList.h"

#include <QString>

#include <functional>

class UsbDetailLines;

// The words for a device's codes: class names, what class, subclass and
// protocol mean together, and vendor names.
struct UsbNameTables {
    std::function<QString(quint8 classCode)> ClassName;
    std::function<QString(quint8 classCode, quint8 subClass, quint8 protocol)> SubClassName;
    // Empty when the vendor is not known.
    std::function<QString(qint16 vendorId)> VendorName;
};

// Upper-case hexadecimal of the value, without prefix, padded with zeros to the
// digit count (the type's own width when the count is 0 or less); a longer text
// is not cut. Negative integers give their two's complement in the type's width.
QString HexEx(quint8 value, qint32 digits = 0);
QString HexEx(qint16 value, qint32 digits = 0);
QString HexEx(qint32 value, qint32 digits = 0);
// The value's bytes in memory order (least significant first), two digits each.
QString HexEx(float value);
QString HexEx(double value);
// Exactly two upper-case digits.
QString HexByte(quint8 value);

// Adds the device's block as children of the line parent.
void AddDeviceDetails(UsbDetailLines& lines, qint32 parent, const USBDeviceInfo& device, const UsbNameTables& names);
// Adds the endpoint's lines as children of the line parent.
void AddEndpointDetails(UsbDetailLines& lines, qint32 parent, const USBEndpointInfo& endpoint);
