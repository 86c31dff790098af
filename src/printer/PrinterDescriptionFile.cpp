#include "PrinterDescriptionFile.h"

#include "platform/CodePage1252.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace PrinterDescriptionFile {

namespace {

// Description files are a few kilobytes to a few megabytes; anything larger is
// not read into memory.
constexpr qsizetype kHeaderSize = 7;
constexpr qsizetype kSmallestText = 2;
constexpr qsizetype kSmallestSlip = 3 * kSmallestText;

// Walks the packed record; the first read that would pass the end of the file
// fails the walk, and every later read fails too.
class RecordReader {
public:
    explicit RecordReader(const QByteArray& file) : m_file(file) {}

    bool Failed() const { return m_failed; }

    QByteArray Bytes(qsizetype count)
    {
        if (m_failed || count < 0 || count > Remaining()) {
            m_failed = true;
            return {};
        }
        const QByteArray bytes = m_file.mid(m_position, count);
        m_position += count;
        return bytes;
    }

    void Skip(qsizetype count) { Bytes(count); }

    int16_t Int16()
    {
        const QByteArray bytes = Bytes(2);
        return m_failed ? 0 : qFromLittleEndian<int16_t>(bytes.constData());
    }

    int32_t Int32()
    {
        const QByteArray bytes = Bytes(4);
        return m_failed ? 0 : qFromLittleEndian<int32_t>(bytes.constData());
    }

    bool Bool16() { return Int16() != 0; }

    // The byte count is read as unsigned, so texts of up to 65535 bytes are accepted.
    QByteArray TextBytes() { return Bytes(static_cast<uint16_t>(Int16())); }

    QString Text() { return platform::FromCp1252(TextBytes()); }

    QByteArray ByteArray() { return Bytes(ArrayCount(1)); }

    QStringList TextArray()
    {
        QStringList texts;
        for (qsizetype i = ArrayCount(kSmallestText); i > 0 && !m_failed; --i)
            texts.append(Text());
        return texts;
    }

    QList<TestSlipEntry> EntryArray()
    {
        QList<TestSlipEntry> entries;
        for (qsizetype i = ArrayCount(kSmallestSlip); i > 0 && !m_failed; --i) {
            TestSlipEntry entry;
            entry.IntendedWidth = Text();
            entry.Name = Text();
            entry.Data = TextBytes();
            entries.append(entry);
        }
        return entries;
    }

private:
    qsizetype Remaining() const { return m_file.size() - m_position; }

    // The element count of a one-dimensional array descriptor (none: no
    // dimensions); a count the remaining bytes cannot hold fails the walk.
    qsizetype ArrayCount(qsizetype smallestElement)
    {
        const int16_t dimensions = Int16();
        if (m_failed || dimensions == 0)
            return 0;
        const int32_t count = Int32();
        Int32(); // lower bound: elements are taken in order whatever it is
        if (dimensions != 1 || count < 0 || count > Remaining() / smallestElement)
            m_failed = true;
        return m_failed ? 0 : count;
    }

    const QByteArray& m_file;
    qsizetype m_position = 0;
    bool m_failed = false;
};

int32_t SlipCount(int32_t count, const QList<TestSlipEntry>& slips)
{
    return static_cast<int32_t>(std::clamp<qsizetype>(count, 0, slips.size()));
}

void ReadRecord(RecordReader& in, PrinterDescriptionRecord& r)
{
    in.Skip(sizeof(Magic) - 1);
    r.FormatVersion = in.Int32();
    r.PrinterName = in.Text();
    r.PrinterVersion = in.Int32();
    r.FamilyName = in.Text();
    in.TextBytes();
    r.Description = in.Text();
    r.PictureHeader = in.Bytes(PrinterDescriptionRecord::PictureHeaderSize);
    r.PictureData = in.ByteArray();
    r.PrinterGUID = in.Text();
    r.WidthOptionsInMM = in.TextArray();
    r.CanUseUSB = in.Bool16();
    in.Skip(PrinterDescriptionRecord::ReservedBlockSize);
    in.TextBytes();
    r.CanUseLPT = in.Bool16();
    r.HasBiDirectionalParallel = in.Bool16();
    r.CanUseCOM = in.Bool16();
    r.AvailableCOMRates = in.TextArray();
    r.CanUseDriver = in.Bool16();
    r.Commands = in.Text();
    r.CanSetParameters = in.Bool16();
    r.ParameterSet = in.Text();
    r.LegacyInterfaceFlags = in.Int32();
    r.LegacyInterfaceEnum = in.Int32();
    r.CanSelfTest = in.Bool16();
    r.CanGraphicTest = in.Bool16();
    r.CanGreyTest = in.Bool16();
    r.SelfTestSlips = in.EntryArray();
    r.GraphicTestSlips = in.EntryArray();
    r.GreyTestSlips = in.EntryArray();
    r.DetectCommand = in.Text();
    r.DetectReply = in.Text();
    r.DetectMode = in.Int32();
    r.CanDetect = in.Bool16();
    r.USBVendorID = in.Text();
    r.USBProductID = in.Text();
    in.Int32();
    in.Int32();
    r.TestSlipsAreCompressed = in.Bool16();
    r.SelfTestSlipCount = SlipCount(in.Int32(), r.SelfTestSlips);
    r.GraphicTestSlipCount = SlipCount(in.Int32(), r.GraphicTestSlips);
    r.GreyTestSlipCount = SlipCount(in.Int32(), r.GreyTestSlips);
    r.WidthOptionsCount = in.Int32();
    r.DetectCommandFormat = in.Int32();
    r.PrinterImageIsCompressed = in.Bool16();
}

bool IsOrdinaryVisibleFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const QFileInfo info(fileName);
    return info.isFile() && !info.isHidden();
}

} // namespace

int32_t ParsePrinterDescription(const QByteArray& file, PrinterDescriptionRecord& record)
{
    if (file.size() <= kHeaderSize || !file.startsWith(Magic))
        return NotADescriptionFile;
    const int32_t version = qFromLittleEndian<int32_t>(file.constData() + sizeof(Magic) - 1);
    if (version < 1 || version > 3)
        return NewerFormatVersion;
    RecordReader in(file);
    PrinterDescriptionRecord read;
    ReadRecord(in, read);
    if (in.Failed())
        return NotADescriptionFile;
    record = std::move(read);
    return DescriptionLoaded;
}

int32_t ReadPrinterDescriptionFile(const QString& fileName, PrinterDescriptionRecord& record)
{
    if (!IsOrdinaryVisibleFile(fileName))
        return DescriptionFileMissing;
    QFile file(fileName);
    // A file that is there but cannot be read is skipped like a damaged one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestFile)
        return NotADescriptionFile;
    return ParsePrinterDescription(file.readAll(), record);
}

QString DescriptionRejectionMessage(int32_t result, const QString& fileName)
{
    switch (result) {
    case NotADescriptionFile:
        return QStringLiteral("The printer description file ") + fileName +
               QStringLiteral(" doesn't seem to be a Quorvel Printer Description File. This file will be skipped.");
    case NewerFormatVersion:
        return QStringLiteral("The printer description file ") + fileName +
               QStringLiteral(
                   " is designed for a newer version of the Quorvel application. This file will be skipped.");
    default:
        return {};
    }
}

} // namespace PrinterDescriptionFile
