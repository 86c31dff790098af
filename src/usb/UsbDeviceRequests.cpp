#include "usb/UsbDeviceRequests.h"

#include <QFile>

#include <array>

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr quint8 kGetDescriptor = 6;
constexpr quint8 kStandardToDevice = 0x80;
constexpr quint8 kClassToDevice = 0xA0;
constexpr quint8 kStringType = 3;
constexpr quint8 kHubType = 0x29;
constexpr quint8 kSuperSpeedHubType = 0x2A;
constexpr quint16 kUsEnglish = 0x0409;
// The longest descriptor asked for: its length byte cannot say more.
constexpr quint16 kLongest = 255;
constexpr unsigned kTimeoutMs = 1000;

quint16 Le16(const QByteArray& bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

// wHubCharacteristics' two-bit modes: 0 and 1 as they are, both "no" codes as 2.
quint8 Mode(quint16 bits) { return quint8(std::min<quint16>(bits & 3, 2)); }

} // namespace

UsbDeviceRequests::UsbDeviceRequests(const QString& devRoot, qint32 bus, qint32 address)
{
    if (bus < 1 || bus > 999 || address < 1 || address > 999)
        return;
    const QString node = QStringLiteral("%1/bus/usb/%2/%3")
                             .arg(devRoot)
                             .arg(bus, 3, 10, QLatin1Char('0'))
                             .arg(address, 3, 10, QLatin1Char('0'));
    // usbfs takes control requests only on a node opened for writing.
    m_fd = ::open(QFile::encodeName(node).constData(), O_RDWR | O_CLOEXEC);
}

UsbDeviceRequests::~UsbDeviceRequests()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QByteArray> UsbDeviceRequests::GetDescriptor(quint8 requestType, quint16 value, quint16 index) const
{
    if (m_fd < 0)
        return std::nullopt;
    std::array<unsigned char, kLongest> buffer{};
    usbdevfs_ctrltransfer request{};
    request.bRequestType = requestType;
    request.bRequest = kGetDescriptor;
    request.wValue = value;
    request.wIndex = index;
    request.wLength = kLongest;
    request.timeout = kTimeoutMs;
    request.data = buffer.data();
    const int received = ::ioctl(m_fd, USBDEVFS_CONTROL, &request);
    if (received <= 0 || received > int(buffer.size()))
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(buffer.data()), received);
}

std::optional<USBHubDescriptorFields> UsbDeviceRequests::HubDescriptor(bool superSpeed) const
{
    const quint8 type = superSpeed ? kSuperSpeedHubType : kHubType;
    const std::optional<QByteArray> bytes = GetDescriptor(kClassToDevice, quint16(type << 8), 0);
    return bytes ? ParseHubDescriptor(*bytes) : std::nullopt;
}

QList<quint16> UsbDeviceRequests::Languages() const
{
    const std::optional<QByteArray> bytes = GetDescriptor(kStandardToDevice, quint16(kStringType << 8), 0);
    QList<quint16> languages;
    if (!bytes || bytes->size() < 2 || quint8(bytes->at(1)) != kStringType)
        return languages;
    const qsizetype length = std::min<qsizetype>(quint8(bytes->at(0)), bytes->size());
    for (qsizetype at = 2; at + 1 < length; at += 2)
        languages.append(Le16(*bytes, at));
    return languages;
}

std::optional<QString> UsbDeviceRequests::String(quint8 index, quint16 language) const
{
    if (index == 0)
        return std::nullopt;
    const std::optional<QByteArray> bytes =
        GetDescriptor(kStandardToDevice, quint16((kStringType << 8) | index), language);
    return bytes ? ParseString(*bytes) : std::nullopt;
}

std::optional<USBHubDescriptorFields> UsbDeviceRequests::ParseHubDescriptor(const QByteArray& bytes)
{
    // Length, type, port count, characteristics (2 bytes), power-on time, control current.
    constexpr qsizetype kFixedPart = 7;
    if (bytes.size() < kFixedPart || quint8(bytes[0]) < kFixedPart || quint8(bytes[0]) > bytes.size())
        return std::nullopt;
    const quint8 type = quint8(bytes[1]);
    if (type != kHubType && type != kSuperSpeedHubType)
        return std::nullopt;
    const quint16 characteristics = Le16(bytes, 3);
    USBHubDescriptorFields fields;
    fields.PowerSwitchingMode = Mode(characteristics);
    fields.IsCompoundDevice = (characteristics & 0x04) != 0;
    fields.OverCurrentMode = Mode(characteristics >> 3);
    fields.PowerOnToPowerGood = quint8(bytes[5]);
    fields.HubControlCurrent = quint8(bytes[6]);
    return fields;
}

std::optional<QString> UsbDeviceRequests::ParseString(const QByteArray& bytes)
{
    if (bytes.size() < 2 || quint8(bytes[1]) != kStringType || quint8(bytes[0]) < 2 || quint8(bytes[0]) > bytes.size())
        return std::nullopt;
    const qsizetype units = (quint8(bytes[0]) - 2) / 2;
    QString text;
    text.reserve(units);
    // Devices pad their texts with NUL units, which end the text.
    for (qsizetype i = 0; i < units; ++i) {
        const quint16 unit = Le16(bytes, 2 + 2 * i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

quint16 UsbDeviceRequests::ChooseLanguage(const QList<quint16>& deviceLanguages, quint16 asked, quint16 localeLanguage,
                                          quint16 userLanguage, quint16 systemLanguage)
{
    if (deviceLanguages.isEmpty())
        return asked;
    if (deviceLanguages.size() == 1)
        return deviceLanguages.first();
    const std::array<quint16, 6> candidates{
        0, localeLanguage, userLanguage, systemLanguage, quint16(asked & 0x3FF), kUsEnglish};
    std::array<bool, 6> listed{};
    for (const quint16 language : deviceLanguages) {
        if (language == asked)
            break;
        for (size_t i = 0; i < candidates.size(); ++i)
            listed[i] = listed[i] || candidates[i] == language;
    }
    for (size_t i = 0; i < candidates.size(); ++i)
        if (listed[i])
            return candidates[i];
    return deviceLanguages.first();
}

quint16 UsbDeviceRequests::LanguageId(const QLocale& locale)
{
    struct Known {
        QLocale::Language language;
        quint16 primary;
    };
    static constexpr Known kPrimary[] = {
        {QLocale::Chinese, 0x04},    {QLocale::Czech, 0x05},   {QLocale::Danish, 0x06},    {QLocale::German, 0x07},
        {QLocale::Greek, 0x08},      {QLocale::English, 0x09}, {QLocale::Spanish, 0x0A},   {QLocale::Finnish, 0x0B},
        {QLocale::French, 0x0C},     {QLocale::Hebrew, 0x0D},  {QLocale::Hungarian, 0x0E}, {QLocale::Italian, 0x10},
        {QLocale::Japanese, 0x11},   {QLocale::Korean, 0x12},  {QLocale::Dutch, 0x13},     {QLocale::Polish, 0x15},
        {QLocale::Portuguese, 0x16}, {QLocale::Russian, 0x19}, {QLocale::Swedish, 0x1D},   {QLocale::Turkish, 0x1F},
    };
    // The sublanguages that differ from the default one (1) for the common territories.
    struct Territorial {
        QLocale::Language language;
        QLocale::Territory territory;
        quint16 id;
    };
    static constexpr Territorial kTerritorial[] = {
        {QLocale::English, QLocale::UnitedKingdom, 0x0809}, {QLocale::English, QLocale::Australia, 0x0C09},
        {QLocale::English, QLocale::Canada, 0x1009},        {QLocale::German, QLocale::Switzerland, 0x0807},
        {QLocale::German, QLocale::Austria, 0x0C07},        {QLocale::French, QLocale::Belgium, 0x080C},
        {QLocale::French, QLocale::Canada, 0x0C0C},         {QLocale::French, QLocale::Switzerland, 0x100C},
        {QLocale::Spanish, QLocale::Spain, 0x0C0A},         {QLocale::Spanish, QLocale::Mexico, 0x080A},
        {QLocale::Portuguese, QLocale::Portugal, 0x0816},   {QLocale::Chinese, QLocale::China, 0x0804},
        {QLocale::Dutch, QLocale::Belgium, 0x0813},         {QLocale::Italian, QLocale::Switzerland, 0x0810},
    };
    for (const Territorial& known : kTerritorial)
        if (known.language == locale.language() && known.territory == locale.territory())
            return known.id;
    for (const Known& known : kPrimary)
        if (known.language == locale.language())
            return quint16(0x0400 | known.primary);
    return 0;
}
