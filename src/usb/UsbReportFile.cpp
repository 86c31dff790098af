#include "usb/UsbReportFile.h"

#include "documents/ByteFields.h"
#include "platform/CodePage1252.h"
#include "usb/UsbNodeRecords.h"

#include <QRegularExpression>
#include <QSet>

#include <limits>

namespace {

const QByteArray kSignature = QByteArrayLiteral("QVU");
// Signature, version and text length before the text; the checksum after everything.
constexpr qsizetype kHeaderSize = 11;
constexpr qsizetype kChecksumSize = 4;

// The record rules of the file, writing; each field type has its own width.
class RecordWriter {
public:
    void Field(quint8 value) { m_bytes.append(char(value)); }
    void Field(qint16 value) { ByteFields::AppendUInt16(m_bytes, quint16(value)); }
    void Field(bool value) { Field(qint16(value ? -1 : 0)); }
    void Field(qint32 value) { ByteFields::AppendInt32(m_bytes, value); }
    void Field(const QString& text)
    {
        const QByteArray bytes = platform::ToCp1252(text).left(std::numeric_limits<quint16>::max());
        ByteFields::AppendUInt16(m_bytes, quint16(bytes.size()));
        m_bytes.append(bytes);
    }
    template <typename T, typename Write> void Array(const QList<T>& elements, qint32 lowerBound, Write write)
    {
        if (elements.isEmpty()) {
            Field(qint16(0));
            return;
        }
        Field(qint16(1));
        Field(qint32(elements.size()));
        Field(lowerBound);
        for (const T& element : elements)
            write(element);
    }

    QByteArray& Bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The record rules of the file, reading. A field that does not fit marks the
// reader failed; later fields then read as zero and arrays as empty.
class RecordReader {
public:
    explicit RecordReader(QByteArrayView bytes) : m_reader(bytes) {}

    void Field(quint8& value)
    {
        const QByteArray byte = m_reader.Bytes(1);
        value = byte.isEmpty() ? 0 : quint8(byte[0]);
    }
    void Field(qint16& value) { value = qint16(m_reader.UInt16()); }
    void Field(bool& value) { value = m_reader.UInt16() != 0; }
    void Field(qint32& value) { value = m_reader.Int32(); }
    void Field(QString& text) { text = platform::FromCp1252(m_reader.Bytes(m_reader.UInt16())); }
    template <typename T, typename Read> void Array(QList<T>& elements, qint32 lowerBound, Read read)
    {
        elements.clear();
        const quint16 dimensions = m_reader.UInt16();
        if (dimensions == 0 || Failed())
            return;
        const qint32 count = m_reader.Int32();
        const qint32 bound = m_reader.Int32();
        // Every element takes at least one byte, so a count the bytes cannot hold is refused before anything grows.
        if (dimensions != 1 || count < 0 || count > m_reader.Remaining() || (count > 0 && bound != lowerBound)) {
            m_bad = true;
            return;
        }
        for (qint32 i = 0; i < count && !Failed(); ++i) {
            T element;
            read(element);
            elements.append(std::move(element));
        }
    }

    bool Failed() const { return m_bad || m_reader.Failed(); }
    qsizetype Remaining() const { return m_reader.Remaining(); }

private:
    ByteFields::Reader m_reader;
    bool m_bad = false;
};

// Reads and writes every record type by one description of its fields, so
// that the two directions cannot disagree.
template <typename Io, typename R> using Field = std::conditional_t<std::is_same_v<Io, RecordWriter>, const R&, R&>;

template <typename Io, typename T> void Single(Io& io, Field<Io, T> value) { io.Field(value); }

template <typename Io, typename T, typename Record>
void Array(Io& io, Field<Io, QList<T>> elements, Record record, qint32 lowerBound = 0)
{
    io.Array(elements, lowerBound, [&](Field<Io, T> element) { record(io, element); });
}

template <typename Io> void Link(Io& io, Field<Io, USBNodeLink> r)
{
    io.Field(r.Kind);
    io.Field(r.DataIndex);
    io.Field(r.Parent);
    io.Field(r.FirstChild);
    io.Field(r.LastChild);
    io.Field(r.PrevSibling);
    io.Field(r.NextSibling);
}

template <typename Io> void HostController(Io& io, Field<Io, USBHostControllerInfo> r)
{
    io.Field(r.ControllerIndex);
    io.Field(r.ControllerPath);
    io.Field(r.ClassName);
    io.Field(r.ClassGuid);
    io.Field(r.DriverKeyName);
    io.Field(r.DriverDescription);
    io.Field(r.RootHubName);
}

template <typename Io> void Hub(Io& io, Field<Io, USBHubInfo> r)
{
    io.Field(r.HubName);
    io.Field(r.NumberOfPorts);
    io.Field(r.PowerSwitchingMode);
    io.Field(r.OverCurrentMode);
    io.Field(r.PowerOnToPowerGood);
    io.Field(r.HubControlCurrent);
    io.Field(r.IsCompoundDevice);
    io.Field(r.IsBusPowered);
    // The ports are numbered from 1.
    Array<Io, bool>(io, r.PortRemovable, Single<Io, bool>, 1);
}

template <typename Io> void Port(Io& io, Field<Io, USBPortInfo> r)
{
    io.Field(r.HubName);
    io.Field(r.PortNumber);
    io.Field(r.DeviceRemovable);
    io.Field(r.ConnectionStatus);
}

template <typename Io> void DeviceDescriptor(Io& io, Field<Io, USBDeviceDescriptorInfo> r)
{
    io.Field(r.FieldCount);
    io.Field(r.DescriptorType);
    io.Field(r.USBVersionMajor);
    io.Field(r.USBVersionMinor);
    io.Field(r.DeviceClass);
    io.Field(r.DeviceSubClass);
    io.Field(r.DeviceProtocol);
    io.Field(r.MaxPacketSize0);
    io.Field(r.VendorID);
    io.Field(r.ProductID);
    io.Field(r.DeviceVersionMajor);
    io.Field(r.DeviceVersionMinor);
    io.Field(r.Manufacturer);
    io.Field(r.Product);
    io.Field(r.SerialNumber);
    io.Field(r.NumConfigurations);
}

template <typename Io> void Endpoint(Io& io, Field<Io, USBEndpointInfo> r)
{
    io.Field(r.FieldCount);
    io.Field(r.DescriptorType);
    io.Field(r.EndpointAddress);
    io.Field(r.Attributes);
    io.Field(r.MaxPacketSize);
    io.Field(r.Interval);
}

template <typename Io> void Pipe(Io& io, Field<Io, USBPipeInfo> r)
{
    Endpoint(io, r.Endpoint);
    io.Field(r.ScheduleOffset);
}

template <typename Io> void Interface(Io& io, Field<Io, USBInterfaceInfo> r)
{
    io.Field(r.Descriptor.FieldCount);
    io.Field(r.Descriptor.DescriptorType);
    io.Field(r.Descriptor.InterfaceNumber);
    io.Field(r.Descriptor.AlternateSetting);
    io.Field(r.Descriptor.NumEndpoints);
    io.Field(r.Descriptor.InterfaceClass);
    io.Field(r.Descriptor.InterfaceSubClass);
    io.Field(r.Descriptor.InterfaceProtocol);
    io.Field(r.Descriptor.Interface);
    Array<Io, USBEndpointInfo>(io, r.Endpoints, Endpoint<Io>);
}

template <typename Io> void Configuration(Io& io, Field<Io, USBConfigurationInfo> r)
{
    io.Field(r.Descriptor.FieldCount);
    io.Field(r.Descriptor.DescriptorType);
    io.Field(r.Descriptor.NumInterfaces);
    io.Field(r.Descriptor.ConfigurationValue);
    io.Field(r.Descriptor.Configuration);
    io.Field(r.Descriptor.Attributes);
    io.Field(r.Descriptor.MaxPower);
    Array<Io, USBInterfaceInfo>(io, r.Interfaces, Interface<Io>);
}

template <typename Io> void Device(Io& io, Field<Io, USBDeviceInfo> r)
{
    io.Field(r.DeviceRemovable);
    io.Field(r.ConnectionStatus);
    DeviceDescriptor(io, r.DeviceDescriptor);
    io.Field(r.CurrentConfigurationValue);
    io.Field(r.Speed);
    io.Field(r.DeviceAddress);
    io.Field(r.NumberOfOpenPipes);
    io.Field(r.PipeCount);
    Array<Io, USBPipeInfo>(io, r.Pipes, Pipe<Io>);
    io.Field(r.DriverKeyName);
    io.Field(r.DriverDescription);
    io.Field(r.HasConfiguration);
    Configuration(io, r.Configuration);
    io.Field(r.NodeName);
}

template <typename Io> void HubNode(Io& io, Field<Io, USBHubNodeInfo> r)
{
    Hub(io, r.Hub);
    Device(io, r.Device);
}

template <typename Io> void NodeList(Io& io, Field<Io, USBNodeList> r)
{
    io.Field(r.NodeCount);
    Array<Io, USBNodeLink>(io, r.Nodes, Link<Io>);
    io.Field(r.Data.HostControllerCount);
    Array<Io, USBHostControllerInfo>(io, r.Data.HostControllers, HostController<Io>);
    io.Field(r.Data.RootHubCount);
    Array<Io, USBHubInfo>(io, r.Data.RootHubs, Hub<Io>);
    io.Field(r.Data.HubCount);
    Array<Io, USBHubNodeInfo>(io, r.Data.Hubs, HubNode<Io>);
    io.Field(r.Data.PortCount);
    Array<Io, USBPortInfo>(io, r.Data.Ports, Port<Io>);
    io.Field(r.Data.DeviceCount);
    Array<Io, USBDeviceInfo>(io, r.Data.Devices, Device<Io>);
}

bool CountFits(qint32 count, qsizetype size) { return count >= 0 && count <= size; }

bool IsLinkOrNull(const USBNodeList& list, qint32 index) { return index == USBNullIndex || UsbNodeAt(list, index); }

// The node's record exists in the detail list of its kind (kinds without records have none).
bool HasRecord(const USBNodeList& list, const USBNodeLink& node)
{
    switch (node.Kind) {
    case USBNodeKind::HostController:
        return UsbHostControllerOf(list, node);
    case USBNodeKind::RootHub:
        return UsbRootHubOf(list, node);
    case USBNodeKind::Hub:
        return UsbHubOf(list, node);
    case USBNodeKind::Port:
        return UsbPortOf(list, node);
    case USBNodeKind::Device:
        return UsbDeviceOf(list, node);
    case USBNodeKind::MIParent:
        return true;
    default:
        return false;
    }
}

// Every count fits its array, every link stays in the used entries, and the
// child chains from the root reach every used node exactly once, each chain
// linked both ways, so that every walk over the list ends.
bool IsSoundList(const USBNodeList& list)
{
    const USBNodeData& d = list.Data;
    if (!CountFits(list.NodeCount, list.Nodes.size()) || !CountFits(d.HostControllerCount, d.HostControllers.size()) ||
        !CountFits(d.RootHubCount, d.RootHubs.size()) || !CountFits(d.HubCount, d.Hubs.size()) ||
        !CountFits(d.PortCount, d.Ports.size()) || !CountFits(d.DeviceCount, d.Devices.size()))
        return false;
    if (list.NodeCount == 0)
        return true;
    for (qint32 i = 0; i < list.NodeCount; ++i) {
        const USBNodeLink& node = list.Nodes[i];
        const bool root = i == 0;
        if ((node.Kind == USBNodeKind::Root) != root || (!root && !HasRecord(list, node)))
            return false;
        if (root ? node.Parent != USBNullIndex || node.PrevSibling != USBNullIndex || node.NextSibling != USBNullIndex
                 : !UsbNodeAt(list, node.Parent))
            return false;
        if (!IsLinkOrNull(list, node.FirstChild) || !IsLinkOrNull(list, node.LastChild) ||
            !IsLinkOrNull(list, node.PrevSibling) || !IsLinkOrNull(list, node.NextSibling) ||
            (node.FirstChild == USBNullIndex) != (node.LastChild == USBNullIndex))
            return false;
    }
    QSet<qint32> reached{0};
    QList<qint32> pending{0};
    while (!pending.isEmpty()) {
        const qint32 parent = pending.takeLast();
        qint32 previous = USBNullIndex;
        for (qint32 child = list.Nodes[parent].FirstChild; child != USBNullIndex;
             child = list.Nodes[child].NextSibling) {
            const USBNodeLink& node = list.Nodes[child];
            if (reached.contains(child) || node.Parent != parent || node.PrevSibling != previous)
                return false;
            reached.insert(child);
            pending.append(child);
            previous = child;
        }
        if (previous != list.Nodes[parent].LastChild)
            return false;
    }
    return reached.size() == list.NodeCount;
}

// The time format of the locale without its time zone.
QString TimeFormat(const QLocale& locale)
{
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    return locale.timeFormat(QLocale::LongFormat).replace(zone, QStringLiteral(" ")).trimmed();
}

} // namespace

QString UsbReportComputerText(const QString& computerName, const QDateTime& moment, const QLocale& locale)
{
    return computerName + QStringLiteral(" (") + locale.toString(moment.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + locale.toString(moment.time(), TimeFormat(locale)) + QLatin1Char(')');
}

QByteArray WriteUsbReport(const USBNodeList& list, const QString& computerText)
{
    RecordWriter writer;
    QByteArray& bytes = writer.Bytes();
    bytes.append(kSignature);
    ByteFields::AppendInt32(bytes, 0);
    const QByteArray text = platform::ToCp1252(computerText);
    ByteFields::AppendInt32(bytes, qint32(text.size()));
    bytes.append(text);
    NodeList(writer, list);
    ByteFields::AppendInt32(bytes, qint32(ByteFields::Crc32(bytes)));
    return bytes;
}

UsbReportContents ReadUsbReport(QByteArrayView bytes)
{
    UsbReportContents contents;
    if (!bytes.startsWith(kSignature)) {
        contents.Status = UsbReportStatus::NotAReport;
        return contents;
    }
    if (bytes.size() < kHeaderSize + kChecksumSize)
        return contents;
    if (ByteFields::Int32At(bytes, 3) > 0) {
        contents.Status = UsbReportStatus::NewerVersion;
        return contents;
    }
    const QByteArrayView covered = bytes.first(bytes.size() - kChecksumSize);
    if (ByteFields::Crc32(covered) != quint32(ByteFields::Int32At(bytes, covered.size()))) {
        contents.Status = UsbReportStatus::BadChecksum;
        return contents;
    }
    const qint32 textLength = ByteFields::Int32At(bytes, 7);
    if (textLength < 0 || textLength > covered.size() - kHeaderSize)
        return contents;
    RecordReader reader(covered.sliced(kHeaderSize + textLength));
    USBNodeList list;
    NodeList(reader, list);
    if (reader.Failed() || reader.Remaining() != 0 || !IsSoundList(list))
        return contents;
    contents.Status = UsbReportStatus::Loaded;
    contents.ComputerText = platform::FromCp1252(covered.sliced(kHeaderSize, textLength).toByteArray());
    contents.List = std::move(list);
    return contents;
}

QString UsbReportRefusal(UsbReportStatus status)
{
    switch (status) {
    case UsbReportStatus::Loaded:
        return {};
    case UsbReportStatus::NotAReport:
        return QStringLiteral("This file does not appear to be a Quorvel USB Report. Please select try your import "
                              "operation again and select a different file.");
    case UsbReportStatus::NewerVersion:
        return QStringLiteral("This Quorvel USB report is of a newer version than this version of Quorvel can "
                              "decode. Please contact Norvale to see if an updated version of Quorvel is available.");
    case UsbReportStatus::BadChecksum:
        return QStringLiteral("This Quorvel USB Report has an invalid checksum and cannot be loaded.");
    case UsbReportStatus::Damaged:
        break;
    }
    return QStringLiteral("This Quorvel USB Report is damaged and cannot be loaded.");
}
