// The upload window's information and housekeeping engines: the Info report
// of fixture files, the script text its Insert puts in, the maintenance
// commands a printer on a pseudo-terminal receives, and the firmware it reports.

#include "maintenance/upload/CurrentFirmware.h"
#include "maintenance/upload/DirectUploadResult.h"
#include "maintenance/upload/PrinterHousekeeping.h"
#include "maintenance/upload/UploadFileReport.h"
#include "maintenance/upload/UploadScriptInsertion.h"

#include "UploadPrinterFixture.h"
#include "documents/DocumentResources.h"
#include "documents/clsStoredFilesByt.h"
#include "printer/XmlStatusReader.h"
#include "script/ScriptErrors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

namespace {

class UploadInfoTest : public UploadPrinterFixture {
protected:
    void SetUp() override
    {
        UploadPrinterFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder;
};

// A firmware image as the printers' files carry it: header tags, a build date
// ended by a zero byte, then the code and the image's checksum.
QByteArray HexImage()
{
    QByteArray image("HDR tagFILETYPE=APP;tagFWVERSION=2.41;tagMODEL=MRX-80;tagTARGET=B2,B3;"
                     "tagVERSION=241;tagARTICLE=A-1001;Date: Jan 02 2026\0\x01\x02",
                     123);
    uint16_t sum = 0;
    for (qsizetype i = 3; i < image.size(); ++i)
        sum = uint16_t(sum + uint8_t(image[i]));
    return image + char(sum >> 8) + char(sum & 0xFF);
}

// A PVS-Series container: the payload's length, the payload and its CRC-32, big-endian.
QByteArray PacImage()
{
    const QByteArray payload("tagFILETYPE=PAC;tagMODEL=PVS12;");
    const uint32_t crc = uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(payload.constData()), uInt(payload.size())));
    QByteArray image(4, '\0');
    qToBigEndian(uint32_t(payload.size()), image.data());
    image += payload;
    image.resize(image.size() + 4);
    qToBigEndian(crc, image.data() + image.size() - 4);
    return image;
}

} // namespace

TEST_F(UploadInfoTest, TheReportGivesSizeChecksumAndTheFirmwareHeader)
{
    const QString hex = Write(QStringLiteral("fw.hex"), HexImage());
    const struct {
        QString path;
        const char* kind;
        const char* lines; // after the name and list lines
    } cases[] = {
        // The standard check value of CRC-32, and one whose top bit is set.
        {Write(QStringLiteral("check.bin"), "123456789"), "Raw Data", "File Size:9 bytes\r\nCRC32: CBF43926\r\n"},
        {Write(QStringLiteral("a.bin"), "a"), "Font", "File Size:1 bytes\r\nCRC32: E8B7BE43\r\n"},
        {Write(QStringLiteral("empty.bin"), ""), "Firmware", "File Size:0 bytes\r\nCRC32: 0\r\n"},
        {hex, "Firmware",
         "File Size:125 bytes\r\nCRC32: 446F666D\r\n"
         "The file is a firmware file.\r\n"
         "File Type:APP\r\n"
         "The firmware file has a valid HEX internal checksum.\r\n"
         "Firmware Version:2.41\r\n"
         "Target Model:MRX-80\r\n"
         "Supported Controller Boards:B2,B3\r\n"
         "Firmware Version as Reported via Software:241\r\n"
         "Article Number:A-1001\r\n"
         "Date Compiled:Jan 02 2026\r\n"},
        {hex, "Logotype", "File Size:125 bytes\r\nCRC32: 446F666D\r\n"},
        {Write(QStringLiteral("fw.pac"), PacImage()), "SPI Firmware",
         "File Size:39 bytes\r\nCRC32: 345C64B1\r\n"
         "The file is a firmware file.\r\n"
         "File Type:PAC\r\n"
         "The firmware file has a valid PAC internal checksum.\r\n"
         "Target Model:PVS12\r\n"},
        {Write(QStringLiteral("untyped.hex"), "tagMODEL=X;"), "SPI Firmware",
         "File Size:11 bytes\r\nCRC32: 1942F16F\r\n"},
        {Write(QStringLiteral("undated.hex"), "tagFILETYPE=BOOT;Date: none"), "Firmware",
         "File Size:27 bytes\r\nCRC32: 1E3701D8\r\n"
         "The file is a firmware file.\r\n"
         "File Type:BOOT\r\n"
         "The firmware file has an INVALID internal checksum and should not be loaded.\r\n"},
        {folder.filePath(QStringLiteral("gone.bin")), "Firmware", "The file was not found at the location.\r\n"},
    };
    for (const auto& c : cases) {
        QString failure;
        const std::optional<QString> text =
            UploadFileReport::Build(c.path, QStringLiteral("My file"), QString::fromLatin1(c.kind), failure);
        ASSERT_TRUE(text) << c.path.toStdString();
        EXPECT_EQ(*text, QStringLiteral("File Name: ") + c.path +
                             QStringLiteral("\r\nAppears On List As: My file\r\n") + QString::fromLatin1(c.lines))
            << c.kind;
        EXPECT_TRUE(failure.isEmpty());
    }
}

TEST_F(UploadInfoTest, AFileThatCannotBeReadGivesAMessageAndNoReport)
{
    QString failure;
    EXPECT_FALSE(
        UploadFileReport::Build(folder.path(), QStringLiteral("A folder"), QStringLiteral("Raw Data"), failure));
    const QString name = folder.path().section(QLatin1Char('/'), -1);
    EXPECT_TRUE(failure.startsWith(QStringLiteral("The file ") + name +
                                   QStringLiteral(" could not be loaded from disk because the following error "
                                                  "occurred: ")))
        << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(QStringLiteral(". The request for information has been aborted.")));
}

TEST_F(UploadInfoTest, InsertingAsResourceStoresTheBytesOnceAndNamesTheStoredCopy)
{
    clsStoredFilesByt files;
    files.SetCollectionKey(QStringLiteral("WINDOW"));
    int changes = 0;
    DocumentResources resources(files, [&] { ++changes; });
    const QString path = folder.filePath(QStringLiteral("logo.bin"));

    EXPECT_EQ(UploadScriptInsertion::AddAsResource(resources, "logo bytes", path),
              QStringLiteral("<RESOURCE \"logo.bin\">"));
    EXPECT_EQ(UploadScriptInsertion::AddAsResource(resources, "logo bytes", folder.filePath(QStringLiteral("b.bin"))),
              QStringLiteral("<RESOURCE \"logo.bin\">"))
        << "the same bytes under another name refer to the stored copy";
    EXPECT_EQ(UploadScriptInsertion::AddAsResource(resources, "other bytes", path),
              QStringLiteral("<RESOURCE \"logo.bin(1)\">"))
        << "other bytes under a name in use are stored under a name of their own";
    EXPECT_EQ(files.TotalCount(), 2);
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].text, QStringLiteral("The resource \"logo.bin\" was added to the collection."));
    EXPECT_EQ(asked[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(asked[1].text, QStringLiteral("An exact duplicate of this resource already exists in this collection."
                                            "\r\nA reference to that resource was inserted instead of creating a new "
                                            "one."));
    EXPECT_EQ(asked[1].icon, platform::MsgIcon::Information);

    EXPECT_EQ(UploadScriptInsertion::FileReference(QStringLiteral("/data/fw 2.hex")),
              QStringLiteral("<FILE \"/data/fw 2.hex\">"));
}

TEST_F(UploadInfoTest, HousekeepingFitsTheKindAndTheFamily)
{
    const struct {
        const char* kind;
        int32_t family;
        PrinterHousekeeping::Action action;
    } cases[] = {
        {"Font", 11, PrinterHousekeeping::EraseFonts},
        {"Logotype", 2, PrinterHousekeeping::EraseLogotypes},
        {"Firmware", 11, PrinterHousekeeping::ConfigurationPage},
        {"SPI Firmware", 11, PrinterHousekeeping::ConfigurationPage},
        {"Firmware", 9, PrinterHousekeeping::SelfTestPage},
        {"SPI Firmware", 0, PrinterHousekeeping::SelfTestPage},
        {"Raw Data", 11, PrinterHousekeeping::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrinterHousekeeping::ForKind(QString::fromLatin1(c.kind), c.family), c.action) << c.kind;
}

TEST_F(UploadInfoTest, HousekeepingCommandsReachThePrinter)
{
    StartPrinter();
    XmlStatusReader reader;
    QByteArray sent;
    const struct {
        PrinterHousekeeping::Action action;
        QByteArray received;
        qsizetype messages;
    } cases[] = {
        {PrinterHousekeeping::EraseFonts, "\x1B&C", 1},
        {PrinterHousekeeping::EraseLogotypes, "\x1B&L", 1},
        {PrinterHousekeeping::SelfTestPage, QByteArray("\x1BP\0", 3), 0},
    };
    for (const auto& c : cases) {
        asked.clear();
        PrinterHousekeeping::Run(c.action, *connection, reader);
        sent += c.received;
        EXPECT_EQ(ReceivedAtLeast(sent.size()), sent) << c.action;
        EXPECT_EQ(asked.size(), c.messages) << c.action;
        EXPECT_FALSE(connection->CancelPrint());
    }
    ASSERT_EQ(asked.size(), 0);

    asked.clear();
    connection->RequestCancelPrint();
    PrinterHousekeeping::Run(PrinterHousekeeping::EraseFonts, *connection, reader);
    EXPECT_TRUE(asked.isEmpty()) << "a cancelled erase asks for no presenter spin";
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(UploadInfoTest, TheCurrentFirmwareComesFromTheVersionReply)
{
    const QByteArray tags = "tagMODEL=MRX-80;tagFWVERSION=2.41;";
    // The length field counts the whole reply, itself and the closing byte included.
    const QByteArray whole = QByteArray(1, '\0') + char(tags.size() + 3) + tags + '\x03';
    const QByteArray oneShort = QByteArray(1, '\0') + char(tags.size() + 4) + tags + '\x03';
    const struct {
        QByteArray reply;
        const char* text;
        bool noCommunication;
    } cases[] = {
        {whole, "Current Firmware: MRX-80 (2.41)", false},
        {oneShort, "Could not read type.", false},
        {QByteArray("\x00\x02", 2), "Could not read type.", true},
        {QByteArray(), "Could not read type.", true},
    };
    for (const auto& c : cases) {
        const QByteArray enquiry("\x1B\x05\xFC");
        // Each case has a printer of its own.
        connection->ClosePorts(true);
        StartPrinter(c.reply.isEmpty() ? uploadtest::PtyPrinter::Answers()
                                       : uploadtest::PtyPrinter::Answers{{enquiry, c.reply}});
        const CurrentFirmware::Answer answer = CurrentFirmware::Ask(*connection, 2);
        EXPECT_EQ(ReceivedAtLeast(3), enquiry) << c.text;
        EXPECT_EQ(answer.text, QString::fromLatin1(c.text)) << c.reply.toHex().constData();
        EXPECT_EQ(answer.noCommunication, c.noCommunication) << c.reply.toHex().constData();
    }
}

TEST(DirectUploadResultTest, AMissingFileAndAnUnfinishedTransferEndTheCommand)
{
    const struct {
        int32_t result;
        int32_t error;
    } cases[] = {
        {DirectUploadResult::Sent, 0},
        {DirectUploadResult::FileNotFound, script::ErrFileNotFound},
        {DirectUploadResult::Cancelled, script::ErrCanceled},
        {DirectUploadResult::NotWritten, script::ErrCanceled},
        {3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectUploadResult::ScriptError(c.result), c.error) << c.result;
}
