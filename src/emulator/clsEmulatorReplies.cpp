// The ESC commands that answer the host through the reply buffer: the status
// enquiries (ESC ENQ), the acknowledge marker and the firmware load.

#include "clsEmulator.h"

#include "platform/CodePage1252.h"

#include <QLocale>

namespace {

constexpr uint8_t ACK = 0x06;
constexpr uint8_t HT = 0x09;
constexpr uint8_t VT = 0x0B;
constexpr uint8_t DC1 = 0x11;
constexpr uint8_t NAK = 0x15;
constexpr int kMaxStatusCode = 56;
constexpr int kErrorCodes = 17;
constexpr int32_t kFirmwareChecksum = 13;
constexpr int32_t kWrongTarget = 14;

enum TagFieldIndex { FileType = 0, FwVersion = 1, Model = 2, Target = 3, Version = 4, Hwt = 6 };

QByteArray Bytes(std::initializer_list<uint8_t> values)
{
    QByteArray bytes;
    for (uint8_t v : values)
        bytes.append(char(v));
    return bytes;
}

// A text preceded by two length bytes, high first, that count themselves too.
QByteArray WithLength(const QString& text)
{
    const QByteArray bytes = platform::ToCp1252(text);
    const int32_t length = int32_t(bytes.size()) + 2;
    return Bytes({uint8_t(length >> 8), uint8_t(length)}) + bytes;
}

int NumberOr0(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// The firmware image read as text, one character per byte.
QString ImageText(const QByteArray& image) { return platform::FromCp1252(image); }

// The text from `key` up to the NUL after it, without the NUL; empty when
// either is missing. The tag starts with its key, the date after it.
QString TextBeforeNul(const QString& image, const QString& key, bool keepKey)
{
    const qsizetype at = image.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype nul = image.indexOf(QChar(0), at);
    if (nul < 0)
        return {};
    const qsizetype from = keepKey ? at : at + key.size();
    return image.mid(from, nul - from);
}

} // namespace

QString clsEmulator::TagField(const QString& tag, int field)
{
    static const char* const kNames[] = {"tagFILETYPE", "tagFWVERSION", "tagMODEL", "tagTARGET",
                                         "tagVERSION",  "tagARTICLE",   "HWT",      "PCA"};
    if (field < 0 || field > 7)
        return {};
    const QString name = QLatin1String(kNames[field]);
    const qsizetype at = tag.indexOf(name);
    if (at < 0)
        return {};
    const qsizetype from = at + name.size() + 1;
    const qsizetype end = tag.indexOf(QChar(u';'), from);
    return end < 0 ? QString() : tag.mid(from, end - from);
}

// Its reports start two bytes before the last byte read, as the printer counts them.
void clsEmulator::EnquiryHandler(int32_t)
{
    const uint8_t enquiry = m_input.GetByte();
    QString description;
    QString notation = QStringLiteral("<ESC><ENQ><%1>").arg(enquiry);
    QByteArray reply;
    switch (enquiry) {
    case 1:
        description = QStringLiteral("Status Enquiry.");
        reply = StatusReply();
        break;
    case 4:
        description = QStringLiteral("Font and logotype enquiry.");
        reply = FontAndLogoList();
        break;
    case 7: {
        description = QStringLiteral("Firmware version enquiry.");
        const QString version = TagField(m_flash.FirmwareTag, Version);
        reply = Bytes({uint8_t(NumberOr0(version.left(1))), uint8_t(NumberOr0(version.right(2)))});
        break;
    }
    case 9:
        description = QStringLiteral("PCB serial number enquiry.");
        reply = QByteArray(6, '\0');
        break;
    case 10:
        description = QStringLiteral("PCB hardware revision enquiry.");
        reply = platform::ToCp1252(TagField(m_hardwareTag, Hwt).right(1));
        break;
    case 11:
        description = QStringLiteral("Print head temperature enquiry.");
        reply = Bytes({uint8_t(m_headTemp & 0xFF)});
        break;
    case 12:
        description = QStringLiteral("Bootware version enquiry.");
        reply = Bytes({0, 0});
        break;
    case '=':
        if (m_input.GetByte() != '?')
            return;
        description = QStringLiteral("Selected tray enquiry.");
        notation = QStringLiteral("<ESC><ENQ>=?");
        reply = Bytes({uint8_t(m_sensedWidth == 72 ? 1 : 0)});
        break;
    case 'E':
        description = QStringLiteral("Extended status enquiry.");
        notation = QStringLiteral("<ESC><ENQ>E");
        reply = ExtendedStatusReply();
        break;
    case 'P': {
        const uint8_t n = m_input.GetByte();
        if (n == 0) {
            description = QStringLiteral("Parameter enquiry, all parameters.");
            notation = QStringLiteral("<ESC><ENQ>P<0>");
            reply = Bytes({0, 60}) + QByteArray(reinterpret_cast<const char*>(m_parameters.data()) + 1, 60);
        } else {
            description = QStringLiteral("Parameter enquiry, parameter ") + QString::number(n) + QStringLiteral(".");
            notation = QStringLiteral("<ESC><ENQ>P");
            reply = Bytes({m_parameters[n]});
        }
        break;
    }
    case 99: {
        description = QStringLiteral("Device ID enquiry.");
        const QString model = TagField(m_hardwareTag, Model);
        reply = WithLength(QStringLiteral("MANUFACTURER:Helvik AB ;COMMAND SET:None;MODEL:") + model +
                           QStringLiteral(";CLASS:PRINTER;DESCRIPTION:Ticket Printer ") + model + QStringLiteral(";"));
        break;
    }
    case 252:
        description = QStringLiteral("Tag enquiry. (Undocumented)");
        reply = WithLength(m_flash.FirmwareTag);
        break;
    default:
        Progress(QStringLiteral("Unknown ESC ENQ 3-byte command: 1B 05 ") + HexByte(enquiry),
                 QStringLiteral("(Unknown)"), InputPos() - 2, InputPos(), KindWarning);
        return;
    }
    SetReplyBuffer(reply);
    Progress(description, notation, InputPos() - 2, InputPos(), KindReceived);
}

// ACK, or NAK and the lowest error code up to N56; a pending one-time error
// is reported only when no flag is, and is cleared either way.
QByteArray clsEmulator::StatusReply()
{
    const uint8_t most = m_parameters[kMaxStatusCode];
    uint8_t code = 0;
    for (int c = 1; c <= kErrorCodes && code == 0; ++c)
        if (m_errorFlags[size_t(c)] && c <= most)
            code = uint8_t(c);
    if (code == 0 && m_oneTimeError != 0 && m_oneTimeError <= most)
        code = m_oneTimeError;
    m_oneTimeError = 0;
    return code == 0 ? Bytes({ACK}) : Bytes({NAK, code});
}

QByteArray clsEmulator::ExtendedStatusReply()
{
    QByteArray reply = Bytes({DC1, 0, 1, 0});
    for (const auto& [code, byte] : {std::pair{1, 129}, {6, 135}, {8, 136}, {17, 145}})
        if (m_errorFlags[size_t(code)])
            reply.append(char(byte));
    reply.append(char(HT));
    for (int code = 2; code <= 5; ++code)
        if (m_errorFlags[size_t(code)])
            reply.append(char(128 + code));
    if (uint8_t(reply.back()) == HT)
        reply.back() = char(VT);
    else
        reply.append(char(VT));
    if (m_oneTimeError != 0) {
        reply.append(char(m_oneTimeError + 128));
        m_oneTimeError = 0;
    }
    if (uint8_t(reply.back()) == VT)
        reply.chop(1);
    reply[1] = char(reply.size() - 2);
    reply[3] = char(reply.size() - 4);
    return reply;
}

QByteArray clsEmulator::FontAndLogoList() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString list;
    int32_t fontsUsed = 0;
    for (int slot = 0; slot < EmuFlash::FontSlots; ++slot) {
        list += QString::number(slot) + QStringLiteral(":");
        if (slot < m_flash.FontCount) {
            const EmuFont& font = m_flash.Fonts[size_t(slot)];
            fontsUsed += font.ListedSpace();
            list += QString::number(font.ListedSpace()) + QStringLiteral(" ") + font.Name();
        }
        list += crlf;
    }
    list += QStringLiteral("Free font memory:") + QString::number(m_maxFont - fontsUsed) + crlf;
    int32_t logosUsed = 0;
    for (int slot = 0; slot < EmuFlash::LogoSlots; ++slot) {
        list += QStringLiteral("%1:").arg(slot, 2, 10, QChar(u'0'));
        const EmuLogo& logo = m_flash.Logos[size_t(slot)];
        if (!logo.IsFree()) {
            logosUsed += logo.Space();
            list += QString::number(logo.WidthBytes()) + QStringLiteral(" ") + QString::number(logo.Height()) +
                    QStringLiteral(" ") + logo.Name();
        }
        list += crlf;
    }
    list += QStringLiteral("Free logo memory:") + QString::number(m_maxLogo - logosUsed) + crlf;
    return platform::ToCp1252(list);
}

void clsEmulator::DoAcknowledgeMarker(int32_t escPos)
{
    const uint8_t n = m_input.GetByte();
    ProgressAlways(QStringLiteral("Acknowledge marker ") + QString::number(n) +
                       QStringLiteral(". This character is now in the buffer for reading."),
                   QStringLiteral("<ESC><ACK>"), escPos, InputPos(), KindReceived);
    SetReplyBuffer(Bytes({n}));
}

// The image is stored as soon as it is read, and again on a second pass after
// short input; its tag and date are taken over only when every check passes.
void clsEmulator::DoLoadFirmware(int32_t escPos)
{
    const QByteArray length = m_input.GetBytes(3);
    const int32_t imageLength = (uint8_t(length[0]) << 16) | (uint8_t(length[1]) << 8) | uint8_t(length[2]);
    const QByteArray image = m_input.GetBytes(imageLength);
    m_flash.FirmwareImage = image;
    m_flash.HasFirmwareImage = !image.isEmpty();
    const int32_t checksum = m_input.GetWord();
    int32_t sum = 0;
    for (char b : image)
        sum = (sum & 0xFFFF) + uint8_t(b) + ((sum >> 16) & 1);
    const QString notation = QStringLiteral("<ESC><0>");
    const QString first = QStringLiteral("Load Firmware. ") +
                          (imageLength == 0 ? QString() : QLocale().toString(imageLength)) +
                          QStringLiteral(" byte firmware file. Checksum: ") + QString::number(sum, 16).toUpper();
    const int32_t end = InputPos();
    if (sum != checksum) {
        Progress(first + QStringLiteral("."), notation, escPos, end, KindReceived);
        Progress(QStringLiteral("The last firmware file transmitted had an invalid checksum: should be ") +
                     QString::number(checksum, 16).toUpper() + QStringLiteral(", is actually ") +
                     QString::number(sum, 16).toUpper() + QStringLiteral("."),
                 notation, -1, -1, -1);
        Progress(QStringLiteral("A firmware checksum error was raised because a corrupt firmware was loaded."),
                 notation, -1, -1, -1);
        m_errorFlags[kFirmwareChecksum] = true;
        return;
    }
    const QString text = ImageText(image);
    const QString tag = TextBeforeNul(text, QStringLiteral("tagFILETYPE"), true);
    const auto refuse = [&](const QString& reason, const QString& consequence) {
        Progress(first + QStringLiteral(". Checksum OK."), notation, escPos, end, KindReceived);
        Progress(reason, notation, escPos, end, KindWarning);
        Progress(consequence, notation, escPos, end, KindWarning);
        m_errorFlags[kWrongTarget] = true;
    };
    const QString fileType = TagField(tag, FileType);
    if (fileType != QStringLiteral("APP")) {
        refuse(
            QStringLiteral("Firmware load failed because the application was the wrong type (APP is needed, firmware "
                           "file is ") +
                fileType + QStringLiteral(")."),
            QStringLiteral("A target error was raised because a firmware was the wrong application type."));
        return;
    }
    const QString hardware = TagField(m_hardwareTag, Hwt);
    const QString targets = TagField(tag, Target);
    if (!targets.contains(hardware)) {
        refuse(QStringLiteral("Firmware load failed because there was a target mismatch (printer is ") + hardware +
                   QStringLiteral(", firmware is ") + targets + QStringLiteral(")."),
               QStringLiteral("A target error was raised because a firmware was loaded that failed target check."));
        return;
    }
    ProgressAlways(first + QStringLiteral(". Checksum OK. Target match."), notation, escPos, end, KindReceived);
    ProgressAlways(QStringLiteral("The firmware version has changed. The new firmware is ") + TagField(tag, FwVersion) +
                       QStringLiteral("."),
                   notation, escPos, end, KindReceived);
    m_flash.FirmwareTag = tag;
    m_flash.FirmwareDate = TextBeforeNul(text, QStringLiteral("Date:"), false);
    StoreFlash();
    HardReset();
}
