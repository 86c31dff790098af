#include "printer/PrinterReplyDecoder.h"
#include "printer/KioskReplyTexts.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QByteArray B(std::initializer_list<int> bytes)
{
    QByteArray data;
    for (const int byte : bytes)
        data.append(char(byte));
    return data;
}

const QByteArray kStatus = B({0x1B, 0x05, 0x01});
const QString kNotFitting = QStringLiteral("The data was not the correct format for this formatting.");

} // namespace

TEST(PrinterReplyDecoderTest, ShowsTheBytesInEachPlainFormat)
{
    PrinterReplyDecoder decoder;
    const struct {
        QByteArray reply;
        int32_t format;
        QString text;
    } cases[] = {
        {B({0x41, 0x0D}), PrinterReplyDecoder::Hexadecimal, QStringLiteral("41 0D ")},
        {B({0x0A}), PrinterReplyDecoder::Decimal, QStringLiteral("010 ")},
        {B({0x05}), PrinterReplyDecoder::Binary, QStringLiteral("00000101 ")},
        {B({0x41, 0x09, 0x42}), PrinterReplyDecoder::String, QStringLiteral("A B")},
        {B({0x1B, '<', 'A', '>', 0x7F, 0xE9}), PrinterReplyDecoder::SmartASCII,
         QStringLiteral("<ESC><LT>A<GT><DEL>\u00E9")},
        {B({0x41, 0x42, 0x0D}), PrinterReplyDecoder::HexDump,
         QStringLiteral("0: 41 42 0D") + QString(39, u' ') + QStringLiteral("   AB.\r\n")},
        {QByteArray(17, 'a'), PrinterReplyDecoder::HexDump,
         QStringLiteral("00:") + QStringLiteral(" 61").repeated(16) + QStringLiteral("   ") + QString(16, u'a') +
             QStringLiteral("\r\n10: 61") + QString(45, u' ') + QStringLiteral("   a\r\n")},
        {B({0x00, 0x41}), PrinterReplyDecoder::Text, QString::fromLatin1("\0A", 2)},
        {B({0x41}), 8, QString()},
        {B({0x41}), -1, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decoder.FormatPrinterResponse(c.reply, c.format, QByteArray()), c.text) << c.format;
    for (int32_t format = 0; format <= 7; ++format)
        EXPECT_EQ(decoder.FormatPrinterResponse(QByteArray(), format, kStatus), QString()) << format;
}

TEST(PrinterReplyDecoderTest, FormattedShowsTheKioskTextsTheXmlTextOrWhyNot)
{
    PrinterReplyDecoder decoder;
    const auto formatted = [&](const QByteArray& reply, const QByteArray& enquiry) {
        return decoder.FormatPrinterResponse(reply, PrinterReplyDecoder::Formatted, enquiry);
    };
    const QByteArray xml(
        "<norvale-calvenna-personality><model module=\"Boot\">X</model></norvale-calvenna-personality>");
    EXPECT_EQ(formatted(B({0x06}), kStatus), QStringLiteral("The printer reports no errors."));
    EXPECT_EQ(formatted(B({0x41, 0x42}), kStatus), kNotFitting);
    EXPECT_EQ(formatted(xml, kStatus), QStringLiteral("Message from X(Boot):\r\n"));
    EXPECT_EQ(formatted(xml, B({0x1B, 0x40})), QStringLiteral("Message from X(Boot):\r\n"));
    EXPECT_EQ(formatted(B({0x41}), QByteArray()),
              QStringLiteral("Quorvel could not find any data it knows how to decode."));
    EXPECT_EQ(formatted(B({0x41}), B({0x1B, 0x40})),
              QStringLiteral("Quorvel could not find any data it knows how to decode in the response to <ESC>@. Please "
                             "select another display format."));
}

TEST(KioskReplyTextsTest, EachEnquiryDecodesTheRepliesThatFitIt)
{
    const struct {
        QByteArray enquiry;
        QByteArray reply;
        QString text; // empty: the reply does not fit
    } cases[] = {
        {kStatus, B({0x15, 0x03}),
         QStringLiteral("The printer is reporting that it is out of paper. (Error Code NAK 03h).")},
        {kStatus, B({0x15, 0x09}),
         QStringLiteral("The printer reported an error the Quorvel doesn't know how to decode. (Error Code NAK 9 h, 9 "
                        "decimal).")},
        {kStatus, B({0x06, 0x00}), QString()},
        {B({0x1B, 0x05, 0x02}), B({0x01}),
         QStringLiteral("No paper was present at the paper near end sensor for the last three cut operations. (Result "
                        "01h).")},
        {B({0x1B, 0x05, 0x02}), B({0x02}), QString()},
        {B({0x1B, 'R', 0x0A, 0xCA, 0x01}), QByteArray("B"),
         QStringLiteral("The SPI Firmware is OK and running in boot mode.")},
        {B({0x1B, 'R', 0x0A, 0xD4, 0x01, 0x1B, 'R', 0x0A, 0xD5, 0x01}), B({0xD9, 0x0F}),
         QStringLiteral("High Fuse: 0xD9\r\nLow Fuse: 0xF\r\n")},
        {B({0x1B, 'R', 0x0A, 0xD6, 0x01, 0x1B, 'R', 0x0A, 0xD7, 0x01}), B({0xFF, 0xFF}),
         QStringLiteral("This SPI firmware does not support this query (before 0.09).")},
        {B({0x1B, 'R', 0x0A, 0xC8, 0x01, 0x1B, 'R', 0x0A, 0xC9, 0x01}), B({0x00, 0x09}),
         QStringLiteral("SPI Firmware Version: 0.09")},
        {B({0x1B, 0x05, 0x05}), B({0x00, 0x81}),
         QStringLiteral("Binary Response: 10000001\r\nPaper at Sensor 8, Paper In Bin (Bit 7)\r\nPaper at Sensor 1, "
                        "Paper Before Head (Bit 0)\r\n")},
        {B({0x1B, 0x05, 0x06}), B({0x20, 0x02}),
         QStringLiteral("Binary Response: 00100000 00000010\r\nPower Has Been Off (Byte 1, Bit 5)\r\nPaper Out at Near "
                        "End Sensor(Byte 2, Bit 1)\r\n")},
        {B({0x1B, 0x05, 0x07}), B({0x02, 0x12}), QStringLiteral("Firmware Version: 2.18")},
        {B({0x1B, 0x05, 0x07}), B({0x00, 0x00}), QStringLiteral("Firmware Version: 0.00")},
        {B({0x1B, 0x05, 0x07}), B({0x00}), QStringLiteral("No firmware is loaded in the printer.")},
        {B({0x1B, 0x05, 0x09}), B({0x00, 0x01, 0xAB, 0, 0, 0x10}),
         QStringLiteral("Controller PCB Serial Number: 0x0001AB000010")},
        {B({0x1B, 0x05, 0x0A}), QByteArray("C"), QStringLiteral("The PCB is revision C.")},
        {B({0x1B, 0x05, 0x0B}), B({28}), QStringLiteral("Print head Temperature: 28 \u00B0C (82.4 \u00B0F)")},
        {B({0x1B, 0x05, 0x0B}), B({0xFF}), QStringLiteral("Print head Temperature: -1 \u00B0C (30.2 \u00B0F)")},
        {B({0x1B, 0x05, 0x0C}), B({0, 0}), QStringLiteral("The printer does not have bootware.")},
        {B({0x1B, 0x05, '=', '?'}), B({0x02}), QStringLiteral("The narrow tray is in use. (byte 1 = 2)")},
        {B({0x1B, 0x05, 'c'}),
         QByteArray("\x00\x0e"
                    "MFG:A;CMD:B;",
                    14),
         QStringLiteral("Structure Byte Size: 14\r\nMFG:A\r\nCMD:B\r\n\r\n")},
        {B({0x1B, 0x05, 'c'}),
         QByteArray("\x00\x0d"
                    "MFG:A;CMD:B;",
                    14),
         QString()},
        {QByteArray("!S\r\n"), B({0x00, 40}),
         QStringLiteral(
             "Binary Response: 00000000 ASCII Byte: 40\r\n\r\nPrint head error (Bit 6)\r\nCutter is not at home "
             "position (Bit 5)\r\n\r\nPrint head temperature: 40\r\n")},
        {QByteArray("!S R\r\n"), QByteArray("1"),
         QStringLiteral("The power HAS been off since the last query. (byte 1 = 1)")},
        {QByteArray("!U\r\n"), QByteArray("1_02_3 K80"),
         QStringLiteral("Firmware Version: 1-02-3\r\nPrinter Type: K80\r\n")},
        {QByteArray("!S P 0 1\r\n"), QByteArray("0042\r\n"),
         QStringLiteral("There are 42 parameters available for reading. ")},
        {QByteArray("!Y\r\n"), QByteArray("17"), QString()},
        {QByteArray("!Y 1\r\n"), QByteArray("3\r\n"), QStringLiteral("Tickets retracted since last power on: 3")},
        {QByteArray("!W\r\n"), QByteArray("0180"),
         QStringLiteral("Lines completed: 1\r\nThe ticket was NOT completed successfully.\r\n")},
        {QByteArray("!W\r\n"), QByteArray("01E0"),
         QStringLiteral("Lines completed: 1\r\nThe ticket was completed successfully.\r\n")},
        {QByteArray("!W\r\n"), QByteArray("01G0"), QString()},
        {B({0x1B, 0x05, 'E'}), B({0x11, 0x05, 0x01, 0x03, 0x09, 0x83, 0x8F}),
         QStringLiteral("Hex Data: 11 05 01 03 09 83 8F \r\nShort Message Protocol (11h)\r\nProtocol Length: 5 "
                        "bytes\r\n\tStatus Messages Tag (1h)\r\n\tTag Message Length: 3 bytes\r\n\t\tPrinter Device "
                        "Errors (9h)\r\n\t\t Printer Error Code 3 (Out Of Paper)\r\n\t\t Printer Error Code 15 "
                        "(Bad\\No Firmware)\r\n")},
        {B({0x1B, 0x05, 'E'}), B({0x22, 0x01, 0xAA}),
         QStringLiteral("Hex Data: 22 01 AA \r\nUnknown Protocol (22h)\r\nProtocol Length: 1 bytes\r\nHex Data: AA ")},
        {B({0x1B, 0x05, 'E'}), B({0x22, 0x05, 0xAA}), QString()},
        {B({0x1B, 0x05, 'E'}), B({0x11, 0x09, 0x01, 0x7F}), QString()},
    };
    for (const auto& c : cases) {
        const printer::KioskDecoding decoding = printer::DecodeKioskReply(c.enquiry, c.reply);
        EXPECT_TRUE(decoding.known) << c.enquiry.toHex().constData();
        EXPECT_EQ(decoding.text.value_or(QString()), c.text)
            << c.enquiry.toHex().constData() << " " << c.reply.toHex().constData();
        EXPECT_EQ(decoding.text.has_value(), !c.text.isEmpty()) << c.enquiry.toHex().constData();
    }
}

TEST(KioskReplyTextsTest, TheFontAndLogotypeTableNeedsEveryLine)
{
    QStringList lines;
    for (int i = 0; i < 8; ++i)
        lines << (i == 1 ? QStringLiteral("1:2048 Sans") : QStringLiteral("%1:").arg(i));
    lines << QStringLiteral("Free 100");
    for (int i = 0; i < 16; ++i)
        lines << (i == 0 ? QStringLiteral("0:10 20 Logo") : QStringLiteral("%1:").arg(i));
    lines << QStringLiteral("End") << QString();
    const QByteArray reply = lines.join(QStringLiteral("\r\n")).toLatin1();
    const printer::KioskDecoding table = printer::DecodeKioskReply(QByteArray("\x1b\x05\x04", 3), reply);
    ASSERT_TRUE(table.text.has_value());
    EXPECT_TRUE(table.text->startsWith(QStringLiteral("Fonts\r\nPosition\tSize\t\tName\r\nNo Font in Position 0\r\n"
                                                      "Font 1\t2048 bytes\tSans\r\n")));
    EXPECT_TRUE(table.text->contains(QStringLiteral("Free 100\r\n\r\nLogotypes\tSize\r\nPosition\tX\tY\tName\r\n"
                                                    "Pos. 0\t10\t20\tLogo\r\nNo Logotype in Position 1\r\n")));
    EXPECT_TRUE(table.text->endsWith(QStringLiteral("No Logotype in Position 15\r\nEnd")));

    EXPECT_FALSE(printer::DecodeKioskReply(QByteArray("\x1b\x05\x04", 3),
                                           lines.mid(0, 20).join(QStringLiteral("\r\n")).toLatin1())
                     .text.has_value());
    QStringList shortName = lines;
    shortName[1] = QStringLiteral("1:2048 S");
    EXPECT_FALSE(
        printer::DecodeKioskReply(QByteArray("\x1b\x05\x04", 3), shortName.join(QStringLiteral("\r\n")).toLatin1())
            .text.has_value());
}

TEST(KioskReplyTextsTest, EveryNakCodeHasItsText)
{
    for (int code = 0; code <= 255; ++code) {
        const QString text = printer::NakCodeText(uint8_t(code));
        const bool known = (code >= 1 && code <= 0x11 && code != 9) || code == 0xFF;
        EXPECT_EQ(text.startsWith(QStringLiteral("The printer is reporting")), known) << code;
        if (!known) {
            EXPECT_TRUE(text.endsWith(QStringLiteral(" h, %1 decimal).").arg(code))) << code;
        }
    }
}
