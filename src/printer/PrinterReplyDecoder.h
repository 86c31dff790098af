#pragma once
// Turns the bytes a printer sent back into text for a person, in one of the
// status enquiry window's display formats.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class XmlStatusReader;

class PrinterReplyDecoder {
public:
    enum DisplayFormat : int32_t {
        Decimal = 0,
        Hexadecimal = 1,
        Binary = 2,
        String = 3,
        SmartASCII = 4,
        HexDump = 5,
        Formatted = 6,
        Text = 7,
    };

    PrinterReplyDecoder();
    ~PrinterReplyDecoder();
    PrinterReplyDecoder(const PrinterReplyDecoder&) = delete;
    PrinterReplyDecoder& operator=(const PrinterReplyDecoder&) = delete;

    // The reply as text; empty for an empty reply and for an unknown format.
    // The enquiry picks the decoder of the formatted display.
    QString FormatPrinterResponse(const QByteArray& reply, int32_t format, const QByteArray& enquiry);

private:
    QString FormattedText(const QByteArray& reply, const QByteArray& enquiry);
    // The XML reader's text of the reply; empty when it is no XML.
    bool XmlText(const QByteArray& reply, QString& text);

    std::unique_ptr<XmlStatusReader> m_xmlReader;
};
