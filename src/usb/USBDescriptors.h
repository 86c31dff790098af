#pragma once
// Readers of the standard USB descriptors a device reports: they check every
// length against the bytes at hand before they trust it, and keep a descriptor
// in the counted form of the node list.

#include "USBNodeList.h"

#include <QByteArray>
#include <QList>

struct USBRawConfigurationDescriptor {
    quint8 bLength = 0;
    quint8 bDescriptorType = 0;
    quint16 wTotalLength = 0;
    quint8 bNumInterfaces = 0;
    quint8 bConfigurationValue = 0;
    quint8 iConfiguration = 0;
    quint8 bmAttributes = 0;
    quint8 MaxPower = 0;
};

struct USBRawInterfaceDescriptor {
    quint8 bLength = 0;
    quint8 bDescriptorType = 0;
    quint8 bInterfaceNumber = 0;
    quint8 bAlternateSetting = 0;
    quint8 bNumEndpoints = 0;
    quint8 bInterfaceClass = 0;
    quint8 bInterfaceSubClass = 0;
    quint8 bInterfaceProtocol = 0;
    quint8 iInterface = 0;
};

struct USBRawEndpointDescriptor {
    quint8 bLength = 0;
    quint8 bDescriptorType = 0;
    quint8 bEndpointAddress = 0;
    quint8 bmAttributes = 0;
    quint16 wMaxPacketSize = 0;
    quint8 bInterval = 0;
};

struct USBRawInterface {
    USBRawInterfaceDescriptor Descriptor;
    QList<USBRawEndpointDescriptor> Endpoints;
};

struct USBRawConfiguration {
    USBRawConfigurationDescriptor Descriptor;
    QList<USBRawInterface> Interfaces;
};

// The standard lengths of the descriptors the readers take.
inline constexpr int USBDeviceDescriptorLength = 18;
inline constexpr int USBConfigurationDescriptorLength = 9;
inline constexpr int USBInterfaceDescriptorLength = 9;
inline constexpr int USBEndpointDescriptorLength = 7;

// A range of bytes: a start of USBNullIndex means 0, a length of 0 means all
// bytes from the start. False, without an error record, when the range does not
// lie within the bytes.
[[nodiscard]] bool CheckReadRange(const QByteArray& bytes, qint32& start, qint32& length);

// Each reader takes one descriptor at start: its length byte must be at least 1,
// within the range and at most the descriptor's standard length. The bytes it
// covers fill the record in wire order; fields beyond them keep their values.
// With the advance flags, start and length move past what was read.
[[nodiscard]] bool ReadConfigurationDescriptor(USBRawConfigurationDescriptor& record, const QByteArray& bytes,
                                               qint32& start, qint32& length, bool advanceStart, bool advanceLength);
[[nodiscard]] bool ReadInterfaceDescriptor(USBRawInterfaceDescriptor& record, const QByteArray& bytes, qint32& start,
                                           qint32& length, bool advanceStart, bool advanceLength);
[[nodiscard]] bool ReadEndPointDescriptor(USBRawEndpointDescriptor& record, const QByteArray& bytes, qint32& start,
                                          qint32& length, bool advanceStart, bool advanceLength);

// One configuration's descriptors (wTotalLength bytes): the configuration, then
// each interface with its endpoints. Class- and vendor-specific descriptors in
// between are passed over by their own length.
[[nodiscard]] bool GetConnectedDeviceConfiguration(const QByteArray& bytes, USBRawConfiguration& configuration);

// The kernel's record of a device's descriptors: the device descriptor, then
// each configuration's descriptors back to back.
struct USBDescriptorSet {
    QByteArray Device;
    QList<QByteArray> Configurations;
};
// False with an error record when the device descriptor is short or its length
// byte is not 1 to 18; a configuration whose total length runs past the bytes
// keeps what there is, for its reader to refuse.
[[nodiscard]] bool SplitDescriptorSet(const QByteArray& bytes, USBDescriptorSet& set);

// The texts of the string indexes a device descriptor names.
struct USBDeviceStrings {
    QString Manufacturer;
    QString Product;
    QString SerialNumber;
};

// Counted forms: a field is taken when the descriptor's own length byte covers it.
// The device descriptor's bytes must hold at least as many bytes as its length byte says.
USBDeviceDescriptorInfo CountedDeviceDescriptor(const QByteArray& descriptor, const USBDeviceStrings& strings);
USBEndpointInfo CountedEndpoint(const USBRawEndpointDescriptor& raw);
USBConfigurationDescriptorInfo CountedConfiguration(const USBRawConfigurationDescriptor& raw, const QString& text);
USBInterfaceDescriptorInfo CountedInterface(const USBRawInterfaceDescriptor& raw, const QString& text);
