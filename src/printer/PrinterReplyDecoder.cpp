#include "PrinterReplyDecoder.h"

#include "platform/CodePage1252.h"
#include "printer/KioskReplyTexts.h"
#include "printer/XmlStatusReader.h"

#include <array>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const std::array<const char*, 32> kControlNames{
    "<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>", "<BS>",  "<TAB>", "<LF>",
    "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",  "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>",
    "<SYN>", "<ETB>", "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>",
};

QString SmartAscii(const QByteArray& bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto byte = uint8_t(c);
        if (byte < 32)
            text += QLatin1String(kControlNames[byte]);
        else if (byte == '<')
            text += QStringLiteral("<LT>");
        else if (byte == '>')
            text += QStringLiteral("<GT>");
        else if (byte == 127)
            text += QStringLiteral("<DEL>");
        else
            text += QChar(byte);
    }
    return text;
}

// 16 bytes a line: the offset, the hex column padded to 48 characters, the text column.
QString HexDumpText(const QByteArray& bytes)
{
    const int width = int(QString::number(bytes.size() - 1, 16).size());
    QString out;
    for (qsizetype start = 0; start < bytes.size(); start += 16) {
        QString hex;
        QString text;
        for (qsizetype i = start; i < qMin(start + 16, bytes.size()); ++i) {
            const auto byte = uint8_t(bytes.at(i));
            hex += QStringLiteral(" %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
            text += byte < 32 ? QChar(u'.') : QChar(byte);
        }
        out += QStringLiteral("%1").arg(start, width, 16, QLatin1Char('0')).toUpper() + u':' +
               hex.leftJustified(48, u' ') + QStringLiteral("   ") + text + kCrLf;
    }
    return out;
}

} // namespace

PrinterReplyDecoder::PrinterReplyDecoder() = default;
PrinterReplyDecoder::~PrinterReplyDecoder() = default;

QString PrinterReplyDecoder::FormatPrinterResponse(const QByteArray& reply, int32_t format, const QByteArray& enquiry)
{
    if (reply.isEmpty())
        return {};
    QString out;
    switch (format) {
    case Decimal:
        for (const char c : reply)
            out += QStringLiteral("%1 ").arg(uint8_t(c), 3, 10, QLatin1Char('0'));
        return out;
    case Hexadecimal:
        return printer::HexBytes(reply);
    case Binary:
        for (const char c : reply)
            out += QStringLiteral("%1 ").arg(uint8_t(c), 8, 2, QLatin1Char('0'));
        return out;
    case String:
        for (const char c : reply)
            out += uint8_t(c) < 32 ? QChar(u' ') : QChar(uint8_t(c));
        return out;
    case SmartASCII:
        return SmartAscii(reply);
    case HexDump:
        return HexDumpText(reply);
    case Formatted:
        return FormattedText(reply, enquiry);
    case Text:
        return QString::fromLatin1(reply);
    default:
        return {};
    }
}

bool PrinterReplyDecoder::XmlText(const QByteArray& reply, QString& text)
{
    if (!m_xmlReader)
        m_xmlReader = std::make_unique<XmlStatusReader>();
    if (!m_xmlReader->LoadXMLData(platform::FromCp1252(reply)))
        return false;
    m_xmlReader->GetFormattedStringFromXML(text);
    return true;
}

QString PrinterReplyDecoder::FormattedText(const QByteArray& reply, const QByteArray& enquiry)
{
    const printer::KioskDecoding decoding = printer::DecodeKioskReply(enquiry, reply);
    if (decoding.text)
        return *decoding.text;
    QString text;
    if (XmlText(reply, text))
        return text;
    if (decoding.known)
        return QStringLiteral("The data was not the correct format for this formatting.");
    if (enquiry.isEmpty())
        return QStringLiteral("Quorvel could not find any data it knows how to decode.");
    return QStringLiteral("Quorvel could not find any data it knows how to decode in the response to ") +
           SmartAscii(enquiry) + QStringLiteral(". Please select another display format.");
}
