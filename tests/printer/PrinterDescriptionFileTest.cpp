#include "printer/PrinterDescriptionFile.h"

#include "PrinterDescriptionWriter.h"
#include "QuorvelPrinters.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace PrinterDescriptionFile;

namespace {

QByteArray AllBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

TestSlipEntry Slip(const char* width, const char* name, const QByteArray& data)
{
    return {QString::fromUtf8(width), QString::fromUtf8(name), data};
}

// A record whose every field differs from its default.
PrinterDescriptionRecord SampleRecord()
{
    PrinterDescriptionRecord r;
    r.FormatVersion = 2;
    r.PrinterName = QStringLiteral("Quorvel T\u00e9st 80");
    r.PrinterVersion = 7;
    r.FamilyName = QStringLiteral("Quorvel Test");
    r.Description = QStringLiteral("Line one\r\nLine two \u20ac");
    r.PictureHeader = QByteArray(40, '\x11');
    r.PictureData = AllBytes();
    r.PrinterGUID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    r.WidthOptionsInMM = {QStringLiteral("80"), QStringLiteral("60")};
    r.CanUseUSB = true;
    r.CanUseLPT = true;
    r.HasBiDirectionalParallel = true;
    r.CanUseCOM = true;
    r.AvailableCOMRates = {QStringLiteral("9600"), QStringLiteral("115200")};
    r.CanUseDriver = true;
    r.Commands = QStringLiteral("A\tB\t\tX\r\n");
    r.CanSetParameters = true;
    r.ParameterSet = QStringLiteral("[Parameters]");
    r.LegacyInterfaceFlags = 0x428;
    r.LegacyInterfaceEnum = 11;
    r.CanSelfTest = true;
    r.CanGraphicTest = true;
    r.CanGreyTest = true;
    r.SelfTestSlips = {Slip("80", "Self 80", AllBytes()), Slip("60", "Self 60", "self")};
    r.GraphicTestSlips = {Slip("80", "Graphic", "graphic")};
    r.GreyTestSlips = {Slip("", "Grey", QByteArray())};
    r.DetectCommand = QStringLiteral("<ESC>I");
    r.DetectReply = QStringLiteral("QRV");
    r.DetectMode = 3;
    r.CanDetect = true;
    r.USBVendorID = QStringLiteral("F0E7");
    r.USBProductID = QStringLiteral("0080~SN:Test");
    r.TestSlipsAreCompressed = true;
    r.SelfTestSlipCount = 2;
    r.GraphicTestSlipCount = 1;
    r.GreyTestSlipCount = 1;
    r.WidthOptionsCount = 2;
    r.DetectCommandFormat = 4;
    r.PrinterImageIsCompressed = true;
    return r;
}

int32_t Parse(const QByteArray& file, PrinterDescriptionRecord* out = nullptr)
{
    PrinterDescriptionRecord record;
    const int32_t result = ParsePrinterDescription(file, record);
    if (out)
        *out = record;
    return result;
}

// The offset just after the first occurrence of the marker.
qsizetype After(const QByteArray& file, const QByteArray& marker)
{
    const qsizetype at = file.indexOf(marker);
    EXPECT_GE(at, 0) << marker.constData();
    return at + marker.size();
}

QByteArray Int16(int16_t value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray Int32(int32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

TEST(PrinterDescriptionFileTest, EveryFieldSurvivesWritingAndReading)
{
    const QByteArray file = WritePrinterDescription(SampleRecord());
    PrinterDescriptionRecord read;
    ASSERT_EQ(Parse(file, &read), DescriptionLoaded);
    EXPECT_EQ(WritePrinterDescription(read), file);
    EXPECT_EQ(read.PrinterName, SampleRecord().PrinterName);
    EXPECT_EQ(read.Description, SampleRecord().Description);
    ASSERT_EQ(read.SelfTestSlips.size(), 2);
    EXPECT_EQ(read.SelfTestSlips[0].Data, AllBytes());
    EXPECT_EQ(read.SelfTestSlips[1].IntendedWidth, "60");
    EXPECT_EQ(read.PictureData, AllBytes());
    EXPECT_EQ(read.LegacyInterfaceFlags, 0x428);
    EXPECT_TRUE(read.PrinterImageIsCompressed);
}

TEST(PrinterDescriptionFileTest, HeaderDecidesBetweenForeignFilesAndNewerVersions)
{
    QByteArray file = WritePrinterDescription(SampleRecord());
    for (int32_t version : {1, 2, 3}) {
        file.replace(3, 4, Int32(version));
        EXPECT_EQ(Parse(file), DescriptionLoaded) << version;
    }
    for (int32_t version : {0, 4, -1}) {
        file.replace(3, 4, Int32(version));
        EXPECT_EQ(Parse(file), NewerFormatVersion) << version;
    }
    QByteArray lowerCase = WritePrinterDescription(SampleRecord());
    lowerCase.replace(0, 3, "qpd");
    EXPECT_EQ(Parse(lowerCase), NotADescriptionFile);
    EXPECT_EQ(Parse(QByteArray("QPD") + Int32(1)), NotADescriptionFile);
    EXPECT_EQ(Parse(QByteArray("QPD") + Int32(1) + 'x'), NotADescriptionFile);
    EXPECT_EQ(Parse(QByteArray()), NotADescriptionFile);
}

TEST(PrinterDescriptionFileTest, EveryTruncatedFileIsRejectedAndLeavesTheRecordAlone)
{
    const QByteArray file = WritePrinterDescription(SampleRecord());
    for (qsizetype size = 0; size < file.size(); ++size) {
        PrinterDescriptionRecord record;
        record.PrinterName = QStringLiteral("untouched");
        ASSERT_EQ(ParsePrinterDescription(file.left(size), record), NotADescriptionFile) << size << " bytes";
        ASSERT_EQ(record.PrinterName, "untouched");
    }
    EXPECT_EQ(Parse(file + "trailing bytes"), DescriptionLoaded);
}

TEST(PrinterDescriptionFileTest, ArrayDescriptorsThatDoNotFitTheFileAreRejected)
{
    const QByteArray file = WritePrinterDescription(SampleRecord());
    const qsizetype widths = After(file, "0123456789ABCDEF0123456789ABCDEF");
    ASSERT_EQ(file.mid(widths, 10), Int16(1) + Int32(2) + Int32(0));
    const QByteArray descriptors[] = {
        Int16(2) + Int32(2) + Int32(0),
        Int16(-1) + Int32(2) + Int32(0),
        Int16(1) + Int32(-1) + Int32(0),
        Int16(1) + Int32(INT32_MAX) + Int32(0),
        Int16(1) + Int32(int32_t(file.size())) + Int32(0),
    };
    for (const QByteArray& descriptor : descriptors) {
        QByteArray damaged = file;
        damaged.replace(widths, 10, descriptor);
        EXPECT_EQ(Parse(damaged), NotADescriptionFile) << descriptor.toHex().constData();
    }
    QByteArray otherBound = file;
    otherBound.replace(widths, 10, Int16(1) + Int32(2) + Int32(5));
    PrinterDescriptionRecord read;
    ASSERT_EQ(Parse(otherBound, &read), DescriptionLoaded);
    EXPECT_EQ(read.WidthOptionsInMM, QStringList({QStringLiteral("80"), QStringLiteral("60")}));

    QByteArray textPastTheEnd = file;
    textPastTheEnd.replace(After(file, "Self 60") + 0, 2, Int16(-1));
    EXPECT_EQ(Parse(textPastTheEnd), NotADescriptionFile);
}

TEST(PrinterDescriptionFileTest, SlipCountsNeverExceedTheirLists)
{
    const struct {
        int32_t selfCount;
        int32_t expected;
    } cases[] = {{2, 2}, {5, 2}, {1, 1}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        PrinterDescriptionRecord record = SampleRecord();
        record.SelfTestSlipCount = c.selfCount;
        record.GraphicTestSlipCount = 9;
        PrinterDescriptionRecord read;
        ASSERT_EQ(Parse(WritePrinterDescription(record), &read), DescriptionLoaded);
        EXPECT_EQ(read.SelfTestSlipCount, c.expected) << c.selfCount;
        EXPECT_EQ(read.GraphicTestSlipCount, 1);
        EXPECT_EQ(read.SelfTestSlips.size(), 2);
    }
}

TEST(PrinterDescriptionFileTest, TextsCountUpTo65535Bytes)
{
    PrinterDescriptionRecord record = SampleRecord();
    record.ParameterSet = QString(65535, u'p');
    PrinterDescriptionRecord read;
    ASSERT_EQ(Parse(WritePrinterDescription(record), &read), DescriptionLoaded);
    EXPECT_EQ(read.ParameterSet.size(), 65535);
    record.ParameterSet += u'p';
    EXPECT_THROW(WritePrinterDescription(record), std::length_error);
}

class PrinterDescriptionFolderTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir m_folder;
};

TEST_F(PrinterDescriptionFolderTest, OnlyOrdinaryVisibleFilesAreRead)
{
    const QByteArray bytes = WritePrinterDescription(SampleRecord());
    PrinterDescriptionRecord record;
    EXPECT_EQ(ReadPrinterDescriptionFile(Write(QStringLiteral("Test.qpd"), bytes), record), DescriptionLoaded);
    EXPECT_EQ(record.PrinterGUID, SampleRecord().PrinterGUID);
    EXPECT_EQ(ReadPrinterDescriptionFile(Write(QStringLiteral(".Hidden.qpd"), bytes), record), DescriptionFileMissing);
    EXPECT_EQ(ReadPrinterDescriptionFile(m_folder.filePath(QStringLiteral("Missing.qpd")), record),
              DescriptionFileMissing);
    EXPECT_EQ(ReadPrinterDescriptionFile(QString(), record), DescriptionFileMissing);
    EXPECT_EQ(ReadPrinterDescriptionFile(m_folder.path(), record), DescriptionFileMissing);
    EXPECT_EQ(ReadPrinterDescriptionFile(Write(QStringLiteral("Short.qpd"), "QPD"), record), NotADescriptionFile);
}

TEST(PrinterDescriptionFileTest, RejectionMessagesNameTheFile)
{
    EXPECT_EQ(DescriptionRejectionMessage(NotADescriptionFile, QStringLiteral("Old.qpd")),
              "The printer description file Old.qpd doesn't seem to be a Quorvel Printer Description File. "
              "This file will be skipped.");
    EXPECT_EQ(DescriptionRejectionMessage(NewerFormatVersion, QStringLiteral("New.qpd")),
              "The printer description file New.qpd is designed for a newer version of the Quorvel application. "
              "This file will be skipped.");
    EXPECT_EQ(DescriptionRejectionMessage(DescriptionLoaded, QStringLiteral("Good.qpd")), "");
}

TEST(PrinterDescriptionFileTest, ShippedDescriptionsAreTheGeneratorsOutputAndReadBack)
{
    const QDir shipped(QStringLiteral(QV_SOURCE_DIR "/resources/Printers"));
    const QList<ShippedPrinterDescription> descriptions = QuorvelPrinterDescriptions();
    EXPECT_EQ(shipped.entryList({QStringLiteral("*.qpd")}, QDir::Files).size(), descriptions.size());
    QSet<QString> guids;
    for (const ShippedPrinterDescription& description : descriptions) {
        const QString path = shipped.filePath(description.FileName);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(file.readAll(), WritePrinterDescription(description.Record)) << path.toStdString();

        PrinterDescriptionRecord read;
        ASSERT_EQ(ReadPrinterDescriptionFile(path, read), DescriptionLoaded) << path.toStdString();
        EXPECT_FALSE(read.PrinterName.isEmpty());
        EXPECT_EQ(read.PrinterGUID.size(), 32);
        guids.insert(read.PrinterGUID);
        EXPECT_EQ(read.SelfTestSlipCount, read.SelfTestSlips.size());
        EXPECT_EQ(read.CanSelfTest, !read.SelfTestSlips.isEmpty());
        EXPECT_TRUE(read.Commands.startsWith(QStringLiteral("[VERSION]\r\n")));
    }
    EXPECT_EQ(guids.size(), descriptions.size());
}

} // namespace
