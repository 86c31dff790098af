#include "KioskReplyTexts.h"

#include "printer/LeadingNumber.h"

#include <QStringList>

#include <array>
#include <utility>

namespace printer {
namespace {

using Text = std::optional<QString>;
using Decoder = Text (*)(const QByteArray& reply);

const QString kCrLf = QStringLiteral("\r\n");

uint8_t At(const QByteArray& bytes, qsizetype i) { return uint8_t(bytes.at(i)); }
QString Hex(uint32_t value) { return QString::number(value, 16).toUpper(); }
QString Binary(uint8_t value) { return QStringLiteral("%1").arg(value, 8, 2, QLatin1Char('0')); }
// The first byte, ".", the second with two digits: 02 05 gives 2.05.
QString Version(const QByteArray& reply)
{
    return QStringLiteral("%1.%2").arg(At(reply, 0)).arg(At(reply, 1), 2, 10, QLatin1Char('0'));
}
QString Latin1(const QByteArray& bytes) { return QString::fromLatin1(bytes); }
// The number the text begins with, without leading zeros, and without a decimal point when whole.
QString NumberText(const QByteArray& reply) { return QString::number(LeadingValue(Latin1(reply)), 'g', 15); }

// One line for each set bit, from bit 7 down; texts[7 - bit] names the bit.
QString SetBitLines(uint8_t value, const std::array<const char*, 8>& texts)
{
    QString lines;
    for (int bit = 7; bit >= 0; --bit)
        if (value & (1u << bit))
            lines += QLatin1String(texts[size_t(7 - bit)]) + kCrLf;
    return lines;
}

const std::array<std::pair<uint8_t, const char*>, 17> kNakCodes{{
    {0x01, "The printer is reporting that it could not clear the presenter. (Error Code NAK 01h)."},
    {0x02, "The printer is reporting that the cutter is jammed. (Error Code NAK 02h)."},
    {0x03, "The printer is reporting that it is out of paper. (Error Code NAK 03h)."},
    {0x04, "The printer is reporting that the print head is lifted. (Error Code NAK 04h)."},
    {0x05, "The printer is reporting that there was a paper feed error. (Error Code NAK 05h)."},
    {0x06, "The printer is reporting the print head has exceeded its maximum temperature. (Error Code NAK 06h)."},
    {0x07, "The printer is reporting that the presenter is not running. (Error Code NAK 07h)."},
    {0x08, "The printer is reporting a retract jam. (Error Code NAK 08h)."},
    {0x0A, "The printer is reporting that the black mark was not found. (Error Code NAK 0Ah)."},
    {0x0B, "The printer is reporting a blackmark calibration error. (Error Code NAK 0Bh)."},
    {0x0C, "The printer is reporting an index error.(Error Code NAK 0Ch)."},
    {0x0D, "The printer is reporting a firmware checksum error during load. (Error Code NAK 0Dh)."},
    {0x0E, "The printer is reporting a firmware that was not designed for this printer was sent to it for loading. "
           "(Error Code NAK 0Eh)."},
    {0x0F, "The printer is reporting a firmware checksum error or that there is no firmware loaded. (Error Code NAK "
           "0Fh)."},
    {0x10, "The printer is reporting a presenter timeout occurred. (Error Code NAK 10h)."},
    {0x11, "The printer is reporting that it is paused to allow cooling of motors. (Error Code NAK 11h)."},
    {0xFF, "The printer is reporting an undefined internal error. (Error Code NAK FFh)."},
}};

const std::array<const char*, 8> kSensorBits{
    "Paper at Sensor 8, Paper In Bin (Bit 7)",  "Paper at Sensor 7, Paper In Retract (Bit 6)",
    "Paper at Sensor 6, Retract Ready (Bit 5)", "Paper at Sensor 5, Presenter (Bit 4)",
    "Paper at Sensor 4, Loop Ready (Bit 3)",    "Paper at Sensor 3, Paper After Head (Bit 2)",
    "Paper at Sensor 2, Black Mark (Bit 1)",    "Paper at Sensor 1, Paper Before Head (Bit 0)",
};

const std::array<const char*, 8> kStatusByte1Bits{
    "Status Code Available (Byte 1, Bit 7)",
    "Print Data Exists (Byte 1, Bit 6)",
    "Power Has Been Off (Byte 1, Bit 5)",
    "Unused Status Bit (Byte 1, Bit 4)",
    "Black Mark or External Error (Byte 1, Bit 3)",
    "Unused Status Bit (Byte 1, Bit 2)",
    "Unused Status Bit (Byte 1, Bit 1)",
    "Unused Status Bit (Byte 1, Bit 0)",
};

const std::array<const char*, 8> kStatusByte2Bits{
    "Wastebin Detect\\Paper (Byte 2, Bit 7)",      "Paper Out at Weekend Sensor (Byte 2, Bit 6)",
    "Print head Lifted (Byte 2, Bit 5)",           "Cutter Stuck (Byte 2, Bit 4)",
    "Paper at Presenter (Byte 2, Bit 3)",          "Unused Status Bit (Byte 2, Bit 2)",
    "Paper Out at Near End Sensor(Byte 2, Bit 1)", "Out Of Paper (Byte 2, Bit 0)",
};

const std::array<const char*, 8> kStatusRequestBits{
    "Paper at front load module (Bit 7)",         "Print Head Ready (Bit 6)",
    "Cutter is at home position (Bit 5)",         "Paper at after-cut position (Bit 4)",
    "Paper at pre-cut position (Bit 3)",          "Paper at Top of form position (Bit 2)",
    "Paper at Upper rear document entry (Bit 1)", "Paper at Lower rear document entry (Bit 0)",
};

// Printer device error names by code; any other code is "(Unknown Error)".
const std::array<std::pair<uint8_t, const char*>, 15> kDeviceErrors{{
    {1, "(Presenter Jam)"},
    {2, "(Cutter Jam)"},
    {3, "(Out Of Paper)"},
    {4, "(Head Lifted)"},
    {5, "(Feed Error)"},
    {6, "(Overheated)"},
    {7, "(Presenter Not Running)"},
    {10, "(Blackmark Error)"},
    {11, "(Calibration Error)"},
    {12, "(Presenter Jam)"},
    {13, "(FW Checksum Error)"},
    {14, "(Invalid FW Target)"},
    {15, "(Bad\\No Firmware)"},
    {16, "(Presenter Timeout)"},
    {17, "(Paused)"},

}};

QString DeviceErrorName(uint8_t code)
{
    for (const auto& [number, name] : kDeviceErrors)
        if (number == code)
            return QLatin1String(name);
    return QStringLiteral("(Unknown Error)");
}

Text StatusEnquiry(const QByteArray& reply)
{
    if (reply.size() == 1 && At(reply, 0) == 0x06)
        return QStringLiteral("The printer reports no errors.");
    if (reply.size() == 2 && At(reply, 0) == 0x15)
        return NakCodeText(At(reply, 1));
    return std::nullopt;
}

Text PaperNearEnd(const QByteArray& reply)
{
    if (reply.size() != 1 || At(reply, 0) > 1)
        return std::nullopt;
    return At(reply, 0) == 1
               ? QStringLiteral("No paper was present at the paper near end sensor for the last three cut operations. "
                                "(Result 01h).")
               : QStringLiteral("Paper is present at the paper near end sensor. (Result 00h).");
}

Text SpiStatus(const QByteArray& reply)
{
    if (reply.size() != 1)
        return std::nullopt;
    if (reply.at(0) == 'A')
        return QStringLiteral("The SPI Firmware is OK and running in application mode.");
    if (reply.at(0) == 'B')
        return QStringLiteral("The SPI Firmware is OK and running in boot mode.");
    return QStringLiteral("Either the command is not supported by the SPI firmware version that is installed, or the "
                          "firmware is not responding.");
}

bool AllFF(const QByteArray& reply) { return At(reply, 0) == 0xFF && At(reply, 1) == 0xFF; }

Text FusePair(const QByteArray& reply, const char* first, const char* second)
{
    if (reply.size() != 2)
        return std::nullopt;
    if (AllFF(reply))
        return QStringLiteral("This SPI firmware does not support this query (before 0.09).");
    return QLatin1String(first) + Hex(At(reply, 0)) + kCrLf + QLatin1String(second) + Hex(At(reply, 1)) + kCrLf;
}
Text HighLowFuse(const QByteArray& reply) { return FusePair(reply, "High Fuse: 0x", "Low Fuse: 0x"); }
Text ExtendedLockFuse(const QByteArray& reply) { return FusePair(reply, "Extended Fuse: 0x", "Lock Bits: 0x"); }

Text SpiVersion(const QByteArray& reply)
{
    if (reply.size() != 2)
        return std::nullopt;
    if (At(reply, 0) == 0 && At(reply, 1) == 0)
        return QStringLiteral("Could not read the SPI firmware version (only supported on 0.07 and up)");
    if (AllFF(reply))
        return QStringLiteral("This SPI firmware does not support reading its version (before 0.07).");
    return QStringLiteral("SPI Firmware Version: ") + Version(reply);
}

// "number:size name" of a font line, "number:a b c" of a logotype line.
Text FontTable(const QByteArray& reply)
{
    const QStringList lines = Latin1(reply).split(kCrLf);
    if (lines.size() != 27)
        return std::nullopt;
    QString out = QStringLiteral("Fonts\r\nPosition\tSize\t\tName\r\n");
    for (int position = 0; position < 8; ++position) {
        const QString& line = lines.at(position);
        if (line.endsWith(u':')) {
            out += QStringLiteral("No Font in Position %1").arg(position) + kCrLf;
            continue;
        }
        const qsizetype colon = line.indexOf(u':');
        const qsizetype space = colon < 0 ? -1 : line.indexOf(u' ', colon);
        if (space < 0 || line.size() - space - 1 < 2)
            return std::nullopt;
        out += QStringLiteral("Font %1\t").arg(position) + line.mid(colon + 1, space - colon - 1) +
               QStringLiteral(" bytes\t") + line.mid(space + 1) + kCrLf;
    }
    out += lines.at(8) + kCrLf + kCrLf;
    out += QStringLiteral("Logotypes\tSize\r\nPosition\tX\tY\tName\r\n");
    for (int index = 9; index <= 24; ++index) {
        const QString& line = lines.at(index);
        const int position = index - 9;
        if (line.endsWith(u':')) {
            out += QStringLiteral("No Logotype in Position %1").arg(position) + kCrLf;
            continue;
        }
        const qsizetype colon = line.indexOf(u':');
        const qsizetype first = colon < 0 ? -1 : line.indexOf(u' ', colon);
        const qsizetype second = first < 0 ? -1 : line.indexOf(u' ', first + 1);
        if (second < 0 || line.size() - second - 1 < 2)
            return std::nullopt;
        out += QStringLiteral("Pos. %1\t").arg(position) + line.mid(colon + 1, first - colon - 1) + u'\t' +
               line.mid(first + 1, second - first - 1) + u'\t' + line.mid(second + 1) + kCrLf;
    }
    return out + lines.at(25);
}

Text SensorBits(const QByteArray& reply)
{
    if (reply.size() != 2)
        return std::nullopt;
    return QStringLiteral("Binary Response: ") + Binary(At(reply, 1)) + kCrLf + SetBitLines(At(reply, 1), kSensorBits);
}

Text StatusBits(const QByteArray& reply)
{
    if (reply.size() != 2)
        return std::nullopt;
    return QStringLiteral("Binary Response: ") + Binary(At(reply, 0)) + u' ' + Binary(At(reply, 1)) + kCrLf +
           SetBitLines(At(reply, 0), kStatusByte1Bits) + SetBitLines(At(reply, 1), kStatusByte2Bits);
}

Text FirmwareVersion(const QByteArray& reply)
{
    if (reply.size() == 1 && At(reply, 0) == 0)
        return QStringLiteral("No firmware is loaded in the printer.");
    if (reply.size() != 2)
        return std::nullopt;
    return QStringLiteral("Firmware Version: ") + Version(reply);
}

Text PcbSerial(const QByteArray& reply)
{
    if (reply.size() != 6)
        return std::nullopt;
    if (reply == QByteArray(6, '\0'))
        return QStringLiteral("Printer does not have a controller PCB Serial Number.");
    return QStringLiteral("Controller PCB Serial Number: 0x") + QString::fromLatin1(reply.toHex().toUpper());
}

Text PcbRevision(const QByteArray& reply)
{
    if (reply.size() != 1)
        return std::nullopt;
    if (reply.at(0) == '-')
        return QStringLiteral("The PCB does not have a revision level, it is the first release.");
    return QStringLiteral("The PCB is revision ") + Latin1(reply) + u'.';
}

// A byte with bit 7 set is a temperature below zero in two's complement.
Text HeadTemperature(const QByteArray& reply)
{
    if (reply.size() != 1)
        return std::nullopt;
    const int celsius = int(int8_t(At(reply, 0)));
    const double fahrenheit = double(celsius * 9) / 5.0 + 32.0;
    return QStringLiteral("Print head Temperature: %1 \u00B0C (%2 \u00B0F)")
        .arg(celsius)
        .arg(QString::number(fahrenheit, 'g', 10));
}

Text BootVersion(const QByteArray& reply)
{
    if (reply.size() != 2)
        return std::nullopt;
    if (At(reply, 0) == 0 && At(reply, 1) == 0)
        return QStringLiteral("The printer does not have bootware.");
    return QStringLiteral("Bootware Version: ") + Version(reply);
}

Text SelectedTray(const QByteArray& reply)
{
    if (reply.size() != 1 || (At(reply, 0) != 1 && At(reply, 0) != 2))
        return std::nullopt;
    return At(reply, 0) == 1 ? QStringLiteral("The wide tray is in use. (byte 1 = 1)")
                             : QStringLiteral("The narrow tray is in use. (byte 1 = 2)");
}

Text DeviceId(const QByteArray& reply)
{
    if (reply.size() < 2 || At(reply, 0) * 256 + At(reply, 1) != reply.size())
        return std::nullopt;
    QString out = QStringLiteral("Structure Byte Size: %1").arg(reply.size()) + kCrLf;
    const QStringList parts = Latin1(reply.mid(2)).split(u';');
    if (parts.size() >= 3)
        for (const QString& part : parts)
            out += part + kCrLf;
    return out;
}

// The device entries of a status messages tag, within [from, end).
QString StatusMessages(const QByteArray& reply, qsizetype from, qsizetype end)
{
    QString out;
    qsizetype i = from;
    while (i < end) {
        const uint8_t device = At(reply, i++);
        if (device == 0x09)
            out += QStringLiteral("\t\tPrinter Device Errors (9h)") + kCrLf;
        else if (device == 0x0B)
            out += QStringLiteral("\t\tPrinter Device Warnings (Bh)") + kCrLf;
        else
            out += QStringLiteral("\t\tUnknown Device (") + Hex(device) + QStringLiteral("h)") + kCrLf;
        for (; i < end && (At(reply, i) & 0x80); ++i) {
            const uint8_t code = At(reply, i) & 0x7F;
            if (device == 0x09)
                out += QStringLiteral("\t\t Printer Error Code %1 ").arg(code) + DeviceErrorName(code) + kCrLf;
            else if (device == 0x0B)
                out += QStringLiteral("\t\t Printer Warning Code %1").arg(code) + kCrLf;
            else
                out +=
                    QStringLiteral("\t\t Device ") + Hex(device) + QStringLiteral("h Status Code %1").arg(code) + kCrLf;
        }
    }
    return out;
}

// Positions count from 0 here; a message is a protocol byte, a length byte and its body.
Text ExtendedStatus(const QByteArray& reply)
{
    if (reply.size() < 2)
        return std::nullopt;
    const qsizetype n = reply.size();
    QString out = QStringLiteral("Hex Data: ") + HexBytes(reply) + kCrLf;
    qsizetype p = 0;
    while (p < n) {
        if (p + 1 >= n)
            return std::nullopt;
        const uint8_t protocol = At(reply, p);
        const uint8_t length = At(reply, p + 1);
        if (p + length >= n)
            return std::nullopt;
        if (protocol != 0x11) {
            if (p + 2 + length > n)
                return std::nullopt;
            out += QStringLiteral("Unknown Protocol (") + Hex(protocol) + QStringLiteral("h)") + kCrLf +
                   QStringLiteral("Protocol Length: %1 bytes").arg(length) + kCrLf + QStringLiteral("Hex Data: ") +
                   HexBytes(reply.mid(p + 2, length));
            p += length + 2;
            continue;
        }
        out += QStringLiteral("Short Message Protocol (11h)") + kCrLf +
               QStringLiteral("Protocol Length: %1 bytes").arg(length) + kCrLf;
        if (p + 3 >= n)
            return std::nullopt;
        const uint8_t tag = At(reply, p + 2);
        const uint8_t tagLength = At(reply, p + 3);
        const qsizetype data = p + 4;
        if (data + tagLength > n)
            return std::nullopt;
        if (tag == 0x01) {
            out += QStringLiteral("\tStatus Messages Tag (1h)") + kCrLf +
                   QStringLiteral("\tTag Message Length: %1 bytes").arg(tagLength) + kCrLf +
                   StatusMessages(reply, data, data + tagLength);
        } else {
            if (data + tagLength >= n)
                return std::nullopt;
            out += QStringLiteral("\tUnknown Tag (") + Hex(tag) + QStringLiteral("h)") + kCrLf +
                   QStringLiteral("\tTag Message Length: %1 bytes").arg(tagLength) + kCrLf +
                   QStringLiteral("\tHex Data: ") + HexBytes(reply.mid(data, tagLength));
        }
        p = data + tagLength;
    }
    return out;
}

Text StatusRequest(const QByteArray& reply)
{
    if (reply.size() != 2)
        return std::nullopt;
    const uint8_t status = At(reply, 0);
    QString out = QStringLiteral("Binary Response: ") + Binary(status) +
                  QStringLiteral(" ASCII Byte: %1").arg(At(reply, 1)) + kCrLf + kCrLf;
    for (int bit = 7; bit >= 0; --bit) {
        if (status & (1u << bit))
            out += QLatin1String(kStatusRequestBits[size_t(7 - bit)]) + kCrLf;
        else if (bit == 6)
            out += QStringLiteral("Print head error (Bit 6)") + kCrLf;
        else if (bit == 5)
            out += QStringLiteral("Cutter is not at home position (Bit 5)") + kCrLf;
    }
    return out + kCrLf + QStringLiteral("Print head temperature: %1").arg(At(reply, 1)) + kCrLf;
}

Text PowerOff(const QByteArray& reply)
{
    if (reply == "0")
        return QStringLiteral("The power has not been off since the last query. (byte 1 = 0)");
    if (reply == "1")
        return QStringLiteral("The power HAS been off since the last query. (byte 1 = 1)");
    return std::nullopt;
}

Text TextFirmwareVersion(const QByteArray& reply)
{
    const QString text = Latin1(reply);
    const qsizetype space = text.indexOf(u' ');
    if (space < 0 || !text.contains(u'_'))
        return std::nullopt;
    return QStringLiteral("Firmware Version: ") + text.left(space).replace(u'_', u'-') + kCrLf +
           QStringLiteral("Printer Type: ") + text.mid(space + 1) + kCrLf;
}

bool EndsInCrLf(const QByteArray& reply) { return reply.endsWith("\r\n"); }

Text ParameterCount(const QByteArray& reply)
{
    if (!EndsInCrLf(reply))
        return std::nullopt;
    return QStringLiteral("There are ") + NumberText(reply) + QStringLiteral(" parameters available for reading. ");
}

Text TicketCounter(const QByteArray& reply)
{
    if (!EndsInCrLf(reply))
        return std::nullopt;
    return QStringLiteral("Tickets printed since last power on: ") + NumberText(reply);
}

Text RetractedCounter(const QByteArray& reply)
{
    if (!EndsInCrLf(reply))
        return std::nullopt;
    return QStringLiteral("Tickets retracted since last power on: ") + NumberText(reply);
}

Text PrintProgress(const QByteArray& reply)
{
    bool ok = false;
    const uint32_t value = reply.size() == 4 ? reply.toUInt(&ok, 16) : 0;
    if (!ok || reply.startsWith('+') || reply.startsWith('-') || reply.contains(' '))
        return std::nullopt;
    return QStringLiteral("Lines completed: %1").arg(value / 384) + kCrLf +
           (value % 384 == 96 ? QStringLiteral("The ticket was completed successfully.")
                              : QStringLiteral("The ticket was NOT completed successfully.")) +
           kCrLf;
}

struct DecoderRow {
    QByteArrayView enquiry;
    Decoder decode;
};

const std::array<DecoderRow, 24> kDecoders{{
    {"\x1B\x05\x01", StatusEnquiry},
    {"\x1B\x05\x02", PaperNearEnd},
    {"\x1BR\x0A\xCA\x01", SpiStatus},
    {"\x1BR\x0A\xD4\x01\x1BR\x0A\xD5\x01", HighLowFuse},
    {"\x1BR\x0A\xD6\x01\x1BR\x0A\xD7\x01", ExtendedLockFuse},
    {"\x1BR\x0A\xC8\x01\x1BR\x0A\xC9\x01", SpiVersion},
    {"\x1B\x05\x04", FontTable},
    {"\x1B\x05\x05", SensorBits},
    {"\x1B\x05\x06", StatusBits},
    {"\x1B\x05\x07", FirmwareVersion},
    {"\x1B\x05\x09", PcbSerial},
    {"\x1B\x05\x0A", PcbRevision},
    {"\x1B\x05\x0B", HeadTemperature},
    {"\x1B\x05\x0C", BootVersion},
    {"\x1B\x05=?", SelectedTray},
    {"\x1B\x05"
     "c",
     DeviceId},
    {"\x1B\x05"
     "E",
     ExtendedStatus},
    {"!S\r\n", StatusRequest},
    {"!S R\r\n", PowerOff},
    {"!U\r\n", TextFirmwareVersion},
    {"!S P 0 1\r\n", ParameterCount},
    {"!Y\r\n", TicketCounter},
    {"!Y 1\r\n", RetractedCounter},
    {"!W\r\n", PrintProgress},
}};

} // namespace

QString NakCodeText(uint8_t code)
{
    for (const auto& [number, text] : kNakCodes)
        if (number == code)
            return QLatin1String(text);
    return QStringLiteral("The printer reported an error the Quorvel doesn't know how to decode. (Error Code NAK ") +
           Hex(code) + QStringLiteral(" h, %1 decimal).").arg(code);
}

QString HexBytes(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size() * 3);
    for (const char byte : bytes)
        text += QStringLiteral("%1 ").arg(uint8_t(byte), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

KioskDecoding DecodeKioskReply(const QByteArray& enquiry, const QByteArray& reply)
{
    for (const DecoderRow& row : kDecoders)
        if (QByteArrayView(enquiry) == row.enquiry)
            return {true, row.decode(reply)};
    return {};
}

} // namespace printer
