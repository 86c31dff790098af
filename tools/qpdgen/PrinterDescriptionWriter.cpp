#include "PrinterDescriptionWriter.h"

#include "platform/CodePage1252.h"
#include "printer/PrinterDescriptionFile.h"

#include <QtEndian>

#include <limits>
#include <stdexcept>

namespace {

class RecordWriter {
public:
    QByteArray& Bytes() { return m_out; }

    void Int16(int16_t value)
    {
        char bytes[2];
        qToLittleEndian(value, bytes);
        m_out.append(bytes, 2);
    }

    void Int32(int32_t value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        m_out.append(bytes, 4);
    }

    void Bool16(bool value) { Int16(value ? -1 : 0); }

    void TextBytes(const QByteArray& bytes)
    {
        if (bytes.size() > std::numeric_limits<uint16_t>::max())
            throw std::length_error("a text of a printer description holds more than 65535 bytes");
        Int16(static_cast<int16_t>(static_cast<uint16_t>(bytes.size())));
        m_out.append(bytes);
    }

    void Text(const QString& text) { TextBytes(platform::ToCp1252(text)); }

    // An empty array has no dimensions; the others one, counted from 0.
    void ArrayDescriptor(qsizetype count)
    {
        if (count == 0) {
            Int16(0);
            return;
        }
        Int16(1);
        Int32(static_cast<int32_t>(count));
        Int32(0);
    }

    void ByteArray(const QByteArray& bytes)
    {
        ArrayDescriptor(bytes.size());
        m_out.append(bytes);
    }

    void TextArray(const QStringList& texts)
    {
        ArrayDescriptor(texts.size());
        for (const QString& text : texts)
            Text(text);
    }

    void EntryArray(const QList<TestSlipEntry>& entries)
    {
        ArrayDescriptor(entries.size());
        for (const TestSlipEntry& entry : entries) {
            Text(entry.IntendedWidth);
            Text(entry.Name);
            TextBytes(entry.Data);
        }
    }

private:
    QByteArray m_out;
};

} // namespace

QByteArray WritePrinterDescription(const PrinterDescriptionRecord& r)
{
    RecordWriter out;
    out.Bytes().append(PrinterDescriptionFile::Magic);
    out.Int32(r.FormatVersion);
    out.Text(r.PrinterName);
    out.Int32(r.PrinterVersion);
    out.Text(r.FamilyName);
    out.Text({});
    out.Text(r.Description);
    out.Bytes().append(r.PictureHeader.leftJustified(PrinterDescriptionRecord::PictureHeaderSize, '\0', true));
    out.ByteArray(r.PictureData);
    out.Text(r.PrinterGUID);
    out.TextArray(r.WidthOptionsInMM);
    out.Bool16(r.CanUseUSB);
    out.Bytes().append(QByteArray(PrinterDescriptionRecord::ReservedBlockSize, '\0'));
    out.Text({});
    out.Bool16(r.CanUseLPT);
    out.Bool16(r.HasBiDirectionalParallel);
    out.Bool16(r.CanUseCOM);
    out.TextArray(r.AvailableCOMRates);
    out.Bool16(r.CanUseDriver);
    out.Text(r.Commands);
    out.Bool16(r.CanSetParameters);
    out.Text(r.ParameterSet);
    out.Int32(r.LegacyInterfaceFlags);
    out.Int32(r.LegacyInterfaceEnum);
    out.Bool16(r.CanSelfTest);
    out.Bool16(r.CanGraphicTest);
    out.Bool16(r.CanGreyTest);
    out.EntryArray(r.SelfTestSlips);
    out.EntryArray(r.GraphicTestSlips);
    out.EntryArray(r.GreyTestSlips);
    out.Text(r.DetectCommand);
    out.Text(r.DetectReply);
    out.Int32(r.DetectMode);
    out.Bool16(r.CanDetect);
    out.Text(r.USBVendorID);
    out.Text(r.USBProductID);
    out.Int32(0);
    out.Int32(0);
    out.Bool16(r.TestSlipsAreCompressed);
    out.Int32(r.SelfTestSlipCount);
    out.Int32(r.GraphicTestSlipCount);
    out.Int32(r.GreyTestSlipCount);
    out.Int32(r.WidthOptionsCount);
    out.Int32(r.DetectCommandFormat);
    out.Bool16(r.PrinterImageIsCompressed);
    return out.Bytes();
}
