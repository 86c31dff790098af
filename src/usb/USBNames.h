#pragma once
// Words for the codes of a USB device's descriptors: the class of an interface,
// what its class, subclass and protocol mean together, and the vendor's name.

#include <QString>

// " (Mass Storage)": blank and parentheses included, to follow the hex code.
QString GetUSBClassName(quint8 classCode);
// Never empty; "Unknown" when nothing more is known.
QString GetUSBSubClassName(quint8 classCode, quint8 subClass, quint8 protocol);
// By the vendor ID's bit pattern; empty when the ID has no name.
QString GetUSBVendorName(qint16 vendorId);
