#include "USBDescriptors.h"

#include "USBErrors.h"

#include <array>

namespace {

constexpr quint8 kInterfaceType = 4;
constexpr quint8 kEndpointType = 5;

quint8 Byte(const QByteArray& bytes, qint32 at) { return quint8(bytes[at]); }

quint16 Word(const QByteArray& bytes, qint32 at) { return quint16(Byte(bytes, at) | (Byte(bytes, at + 1) << 8)); }

// A record and its wire image, so that a short descriptor overwrites only the
// bytes it covers and leaves the rest of the record as it was.
template <int N> using Wire = std::array<quint8, N>;

Wire<9> ToWire(const USBRawConfigurationDescriptor& r)
{
    return {r.bLength,        r.bDescriptorType,     quint8(r.wTotalLength), quint8(r.wTotalLength >> 8),
            r.bNumInterfaces, r.bConfigurationValue, r.iConfiguration,       r.bmAttributes,
            r.MaxPower};
}

void FromWire(const Wire<9>& w, USBRawConfigurationDescriptor& r)
{
    r = {w[0], w[1], quint16(w[2] | (w[3] << 8)), w[4], w[5], w[6], w[7], w[8]};
}

Wire<9> ToWire(const USBRawInterfaceDescriptor& r)
{
    return {r.bLength,         r.bDescriptorType,    r.bInterfaceNumber,   r.bAlternateSetting, r.bNumEndpoints,
            r.bInterfaceClass, r.bInterfaceSubClass, r.bInterfaceProtocol, r.iInterface};
}

void FromWire(const Wire<9>& w, USBRawInterfaceDescriptor& r)
{
    r = {w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]};
}

Wire<7> ToWire(const USBRawEndpointDescriptor& r)
{
    return {r.bLength,      r.bDescriptorType,        r.bEndpointAddress,
            r.bmAttributes, quint8(r.wMaxPacketSize), quint8(r.wMaxPacketSize >> 8),
            r.bInterval};
}

void FromWire(const Wire<7>& w, USBRawEndpointDescriptor& r)
{
    r = {w[0], w[1], w[2], w[3], quint16(w[4] | (w[5] << 8)), w[6]};
}

template <int N, typename Record>
bool ReadDescriptor(const char* source, Record& record, const QByteArray& bytes, qint32& start, qint32& length,
                    bool advanceStart, bool advanceLength)
{
    qint32 at = start;
    qint32 left = length;
    if (!CheckReadRange(bytes, at, left)) {
        AddUSBInternalError(USBError::DataError, QString::fromLatin1(source), 1);
        return false;
    }
    const qint32 size = Byte(bytes, at);
    if (size < 1 || size > left || size > N) {
        AddUSBInternalError(USBError::InvalidData, QString::fromLatin1(source), 2);
        return false;
    }
    Wire<N> wire = ToWire(record);
    for (qint32 i = 0; i < size; ++i)
        wire[i] = Byte(bytes, at + i);
    FromWire(wire, record);
    if (advanceStart)
        start = at + size;
    if (advanceLength)
        length = left - size;
    return true;
}

// Passes over class- and vendor-specific descriptors up to the next one of the
// wanted type. False when the bytes end or a length byte cannot be a descriptor's.
bool SkipToType(const QByteArray& bytes, qint32& start, qint32& length, quint8 type)
{
    while (length >= 2 && Byte(bytes, start + 1) != type) {
        const qint32 size = Byte(bytes, start);
        if (size < 2 || size > length)
            return false;
        start += size;
        length -= size;
    }
    return length >= 2;
}

// Audio-class endpoints carry two bytes more than the standard seven: the walk
// reads the standard fields and passes over the rest.
bool ReadWalkedEndpoint(USBRawEndpointDescriptor& endpoint, const QByteArray& bytes, qint32& start, qint32& length)
{
    const qint32 size = Byte(bytes, start);
    if (size <= USBEndpointDescriptorLength || size > length)
        return ReadEndPointDescriptor(endpoint, bytes, start, length, true, true);
    QByteArray standard = bytes.mid(start, USBEndpointDescriptorLength);
    standard[0] = char(USBEndpointDescriptorLength);
    qint32 at = 0;
    qint32 left = USBEndpointDescriptorLength;
    if (!ReadEndPointDescriptor(endpoint, standard, at, left, false, false))
        return false;
    start += size;
    length -= size;
    return true;
}

// Counts the fields a descriptor's length byte covers; a field ending at byte
// last (the length byte being byte 1) is covered when the length is at least last.
struct FieldCounter {
    qint32 length;
    quint8& count;

    bool Covers(qint32 last) const
    {
        if (length < last)
            return false;
        ++count;
        return true;
    }
};

} // namespace

bool CheckReadRange(const QByteArray& bytes, qint32& start, qint32& length)
{
    const qint32 count = qint32(bytes.size());
    if (count == 0)
        return false;
    if (start == USBNullIndex)
        start = 0;
    if (start < 0 || start >= count)
        return false;
    if (length < 0 || length > count - start)
        return false;
    if (length == 0)
        length = count - start;
    return true;
}

bool ReadConfigurationDescriptor(USBRawConfigurationDescriptor& record, const QByteArray& bytes, qint32& start,
                                 qint32& length, bool advanceStart, bool advanceLength)
{
    return ReadDescriptor<USBConfigurationDescriptorLength>("ReadConfigurationDescriptor", record, bytes, start, length,
                                                            advanceStart, advanceLength);
}

bool ReadInterfaceDescriptor(USBRawInterfaceDescriptor& record, const QByteArray& bytes, qint32& start, qint32& length,
                             bool advanceStart, bool advanceLength)
{
    return ReadDescriptor<USBInterfaceDescriptorLength>("ReadInterfaceDescriptor", record, bytes, start, length,
                                                        advanceStart, advanceLength);
}

bool ReadEndPointDescriptor(USBRawEndpointDescriptor& record, const QByteArray& bytes, qint32& start, qint32& length,
                            bool advanceStart, bool advanceLength)
{
    return ReadDescriptor<USBEndpointDescriptorLength>("ReadEndPointDescriptor", record, bytes, start, length,
                                                       advanceStart, advanceLength);
}

bool GetConnectedDeviceConfiguration(const QByteArray& bytes, USBRawConfiguration& configuration)
{
    const QString source = QStringLiteral("GetConnectedDeviceConfiguration");
    if (bytes.size() < USBConfigurationDescriptorLength) {
        AddUSBInternalError(USBError::OutOfData, source, 11);
        return false;
    }
    USBRawConfiguration result;
    qint32 start = 0;
    qint32 length = USBConfigurationDescriptorLength;
    if (!ReadConfigurationDescriptor(result.Descriptor, bytes, start, length, false, false)) {
        AddUSBErrorTrace(source, 12);
        return false;
    }
    const qint32 total = result.Descriptor.wTotalLength;
    if (total < USBConfigurationDescriptorLength) {
        AddUSBInternalError(USBError::InvalidData, source, 13);
        return false;
    }
    if (total == USBConfigurationDescriptorLength) {
        if (result.Descriptor.bNumInterfaces != 0) {
            AddUSBInternalError(USBError::InvalidData, source, 20);
            return false;
        }
        configuration = result;
        return true;
    }
    if (bytes.size() < total) {
        AddUSBInternalError(USBError::OutOfData, source, 22);
        return false;
    }
    length = total;
    if (!ReadConfigurationDescriptor(result.Descriptor, bytes, start, length, true, true)) {
        AddUSBErrorTrace(source, 23);
        return false;
    }
    for (int i = 0; i < result.Descriptor.bNumInterfaces; ++i) {
        USBRawInterface interface;
        if (!SkipToType(bytes, start, length, kInterfaceType)) {
            AddUSBInternalError(USBError::InvalidData, source, 24);
            return false;
        }
        if (!ReadInterfaceDescriptor(interface.Descriptor, bytes, start, length, true, true)) {
            AddUSBErrorTrace(source, 24);
            return false;
        }
        for (int e = 0; e < interface.Descriptor.bNumEndpoints; ++e) {
            USBRawEndpointDescriptor endpoint;
            if (!SkipToType(bytes, start, length, kEndpointType)) {
                AddUSBInternalError(USBError::InvalidData, source, 25);
                return false;
            }
            if (!ReadWalkedEndpoint(endpoint, bytes, start, length)) {
                AddUSBErrorTrace(source, 25);
                return false;
            }
            interface.Endpoints.append(endpoint);
        }
        result.Interfaces.append(interface);
    }
    configuration = result;
    return true;
}

bool SplitDescriptorSet(const QByteArray& bytes, USBDescriptorSet& set)
{
    const QString source = QStringLiteral("SplitDescriptorSet");
    if (bytes.size() < USBDeviceDescriptorLength) {
        AddUSBInternalError(USBError::OutOfData, source, 11);
        return false;
    }
    const qint32 deviceLength = Byte(bytes, 0);
    if (deviceLength < 1 || deviceLength > USBDeviceDescriptorLength) {
        AddUSBInternalError(USBError::InvalidData, source, 12);
        return false;
    }
    USBDescriptorSet result;
    result.Device = bytes.left(USBDeviceDescriptorLength);
    qint32 at = USBDeviceDescriptorLength;
    while (at < bytes.size()) {
        // A total length below the header's own size would never move on.
        const qint32 total = bytes.size() - at >= 4 ? Word(bytes, at + 2) : 0;
        const qint32 span = qMin<qint32>(qMax(total, USBConfigurationDescriptorLength), bytes.size() - at);
        result.Configurations.append(bytes.mid(at, span));
        at += span;
    }
    set = result;
    return true;
}

USBDeviceDescriptorInfo CountedDeviceDescriptor(const QByteArray& descriptor, const USBDeviceStrings& strings)
{
    USBDeviceDescriptorInfo info;
    const FieldCounter field{descriptor.isEmpty() ? 0 : qMin<qint32>(Byte(descriptor, 0), qint32(descriptor.size())),
                             info.FieldCount};
    if (field.Covers(2))
        info.DescriptorType = Byte(descriptor, 1);
    if (field.Covers(4)) {
        info.USBVersionMajor = Byte(descriptor, 3);
        info.USBVersionMinor = Byte(descriptor, 2);
    }
    if (field.Covers(5))
        info.DeviceClass = Byte(descriptor, 4);
    if (field.Covers(6))
        info.DeviceSubClass = Byte(descriptor, 5);
    if (field.Covers(7))
        info.DeviceProtocol = Byte(descriptor, 6);
    if (field.Covers(8))
        info.MaxPacketSize0 = Byte(descriptor, 7);
    if (field.Covers(10))
        info.VendorID = qint16(Word(descriptor, 8));
    if (field.Covers(12))
        info.ProductID = qint16(Word(descriptor, 10));
    if (field.Covers(14)) {
        info.DeviceVersionMajor = Byte(descriptor, 13);
        info.DeviceVersionMinor = Byte(descriptor, 12);
    }
    if (field.Covers(15) && Byte(descriptor, 14) != 0)
        info.Manufacturer = strings.Manufacturer;
    if (field.Covers(16) && Byte(descriptor, 15) != 0)
        info.Product = strings.Product;
    if (field.Covers(17) && Byte(descriptor, 16) != 0)
        info.SerialNumber = strings.SerialNumber;
    if (field.Covers(18))
        info.NumConfigurations = Byte(descriptor, 17);
    return info;
}

USBEndpointInfo CountedEndpoint(const USBRawEndpointDescriptor& raw)
{
    USBEndpointInfo info;
    const FieldCounter field{raw.bLength, info.FieldCount};
    if (field.Covers(2))
        info.DescriptorType = raw.bDescriptorType;
    if (field.Covers(3))
        info.EndpointAddress = raw.bEndpointAddress;
    if (field.Covers(4))
        info.Attributes = raw.bmAttributes;
    if (field.Covers(6))
        info.MaxPacketSize = qint16(raw.wMaxPacketSize);
    if (field.Covers(7))
        info.Interval = raw.bInterval;
    return info;
}

USBConfigurationDescriptorInfo CountedConfiguration(const USBRawConfigurationDescriptor& raw, const QString& text)
{
    USBConfigurationDescriptorInfo info;
    const FieldCounter field{raw.bLength, info.FieldCount};
    if (field.Covers(2))
        info.DescriptorType = raw.bDescriptorType;
    if (field.Covers(5))
        info.NumInterfaces = raw.bNumInterfaces;
    if (field.Covers(6))
        info.ConfigurationValue = raw.bConfigurationValue;
    if (field.Covers(7) && raw.iConfiguration != 0)
        info.Configuration = text;
    if (field.Covers(8))
        info.Attributes = raw.bmAttributes;
    if (field.Covers(9))
        info.MaxPower = raw.MaxPower;
    return info;
}

USBInterfaceDescriptorInfo CountedInterface(const USBRawInterfaceDescriptor& raw, const QString& text)
{
    USBInterfaceDescriptorInfo info;
    const FieldCounter field{raw.bLength, info.FieldCount};
    if (field.Covers(2))
        info.DescriptorType = raw.bDescriptorType;
    if (field.Covers(3))
        info.InterfaceNumber = raw.bInterfaceNumber;
    if (field.Covers(4))
        info.AlternateSetting = raw.bAlternateSetting;
    if (field.Covers(5))
        info.NumEndpoints = raw.bNumEndpoints;
    if (field.Covers(6))
        info.InterfaceClass = raw.bInterfaceClass;
    if (field.Covers(7))
        info.InterfaceSubClass = raw.bInterfaceSubClass;
    if (field.Covers(8))
        info.InterfaceProtocol = raw.bInterfaceProtocol;
    if (field.Covers(9) && raw.iInterface != 0)
        info.Interface = text;
    return info;
}
