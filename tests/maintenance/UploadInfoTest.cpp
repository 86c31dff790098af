// The upload window's information and housekeeping engines: the Info report
// of fixture files, the script text its Insert puts in, the maintenance
// commands a printer on a pseudo-terminal receives, and the firmware it reports.

#include "maintenance/upload/CurrentFirmware.h"
#include "maintenance/upload/DirectUploadResult.h"
#include "maintenance/upload/PrinterHousekeeping.h"
#include "maintenance/upload/UploadFileReport.h"
#include "maintenance/upload/UploadScriptInsertion.h"

#include "documents/clsStoredFilesByt.h"
#include "editor/DocumentResources.h"
#include "printer/XmlStatusReader.h"
#include "script/ScriptErrors.h"
#include "support/ConnectionFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <thread>

namespace {

// A printer on the far end of a pseudo-terminal, in a thread of its own: it
// keeps what it is sent and answers the enquiry, each time it comes, with the
// reply of the moment.
class AnsweringPrinter {
public:
    explicit AnsweringPrinter(QByteArray enquiry) : m_enquiry(std::move(enquiry))
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        termios attributes{};
        ::tcgetattr(m_master, &attributes);
        ::cfmakeraw(&attributes);
        ::tcsetattr(m_master, TCSANOW, &attributes);
        m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
        m_thread = std::thread([this] { Serve(); });
    }
    ~AnsweringPrinter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    AnsweringPrinter(const AnsweringPrinter&) = delete;
    AnsweringPrinter& operator=(const AnsweringPrinter&) = delete;

    QString SlavePath() const { return m_slavePath; }
    void SetReply(const QByteArray& reply)
    {
        std::lock_guard lock(m_lock);
        m_reply = reply;
    }
    // Everything sent so far, taken.
    QByteArray TakeReceived()
    {
        std::lock_guard lock(m_lock);
        return std::exchange(m_received, {});
    }

private:
    void Serve()
    {
        QByteArray pending;
        while (!m_stop) {
            pollfd entry{m_master, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0 || (entry.revents & POLLIN) == 0)
                continue;
            char buffer[256];
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                continue;
            std::lock_guard lock(m_lock);
            m_received.append(buffer, got);
            pending.append(buffer, got);
            if (pending.endsWith(m_enquiry)) {
                pending.clear();
                if (!m_reply.isEmpty() && ::write(m_master, m_reply.constData(), size_t(m_reply.size())) < 0)
                    m_stop = true;
            }
        }
    }

    QByteArray m_enquiry;
    int m_master = -1;
    QString m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::mutex m_lock;
    QByteArray m_reply;
    QByteArray m_received;
};

class UploadInfoTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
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

    // The connection on the pseudo-terminal whose far end plays the printer.
    void OpenPrinter()
    {
        ASSERT_FALSE(printer.SlavePath().isEmpty());
        connection->CommSettings->PollEnabled = false;
        connection->CommSettings->Handshaking = QStringLiteral("None");
        // A printer that says nothing is given up on soon.
        connection->CommSettings->SerialReadTimeoutBase = 100;
        connection->CommSettings->SerialReadTimeoutMultiplier = 0;
        UsePort(printer.SlavePath(), true);
        ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    }
    QByteArray Received(qsizetype count)
    {
        QByteArray received;
        WaitFor([&] {
            received += printer.TakeReceived();
            return received.size() >= count;
        });
        return received;
    }

    QTemporaryDir folder;
    AnsweringPrinter printer{QByteArrayLiteral("\x1B\x05\xFC")};
};

// A firmware image as the printers' files carry it: header tags, a build date
// ended by a zero byte, then the code.
const QByteArray kFirmware = QByteArray("HDR tagFILETYPE=APP;tagFWVERSION=2.41;tagMODEL=MRX-80;tagTARGET=B2,B3;"
                                        "tagVERSION=241;tagARTICLE=A-1001;Date: Jan 02 2026\0\x01\x02",
                                        123);

} // namespace

TEST_F(UploadInfoTest, TheReportGivesSizeChecksumAndTheFirmwareHeader)
{
    UploadFileReport report;
    report.SetChecksumVerdict([](const QByteArray& bytes) {
        return bytes.endsWith('\x02') ? QStringLiteral("The firmware file has a valid HEX internal checksum.")
                                      : QStringLiteral("The firmware file has an INVALID internal checksum and "
                                                       "should not be loaded.");
    });
    const QString firmware = Write(QStringLiteral("fw.hex"), kFirmware);
    const struct {
        QString path;
        const char* kind;
        const char* lines; // after the name and list lines
    } cases[] = {
        // The standard check value of CRC-32, and one whose top bit is set.
        {Write(QStringLiteral("check.bin"), "123456789"), "Raw Data", "File Size:9 bytes\r\nCRC32: CBF43926\r\n"},
        {Write(QStringLiteral("a.bin"), "a"), "Font", "File Size:1 bytes\r\nCRC32: E8B7BE43\r\n"},
        {Write(QStringLiteral("empty.bin"), ""), "Firmware", "File Size:0 bytes\r\nCRC32: 0\r\n"},
        {firmware, "Firmware",
         "File Size:123 bytes\r\nCRC32: 45ACB71E\r\n"
         "The file is a firmware file.\r\n"
         "File Type:APP\r\n"
         "The firmware file has a valid HEX internal checksum.\r\n"
         "Firmware Version:2.41\r\n"
         "Target Model:MRX-80\r\n"
         "Supported Controller Boards:B2,B3\r\n"
         "Firmware Version as Reported via Software:241\r\n"
         "Article Number:A-1001\r\n"
         "Date Compiled:Jan 02 2026\r\n"},
        {firmware, "Logotype", "File Size:123 bytes\r\nCRC32: 45ACB71E\r\n"},
        {Write(QStringLiteral("untyped.hex"), "tagMODEL=X;"), "SPI Firmware", "File Size:11 bytes\r\nCRC32: 1942F16F\r\n"},
        {Write(QStringLiteral("undated.hex"), "tagFILETYPE=BOOT;Date: none"), "SPI Firmware",
         "File Size:27 bytes\r\nCRC32: 1E3701D8\r\n"
         "The file is a firmware file.\r\n"
         "File Type:BOOT\r\n"
         "The firmware file has an INVALID internal checksum and should not be loaded.\r\n"},
        {folder.filePath(QStringLiteral("gone.bin")), "Firmware", "The file was not found at the location.\r\n"},
    };
    for (const auto& c : cases) {
        QString failure;
        const std::optional<QString> text = report.Build(c.path, QStringLiteral("My file"), c.kind, failure);
        ASSERT_TRUE(text) << c.path.toStdString();
        EXPECT_EQ(*text, QStringLiteral("File Name: ") + c.path + QStringLiteral("\r\nAppears On List As: My file\r\n") +
                             QString::fromLatin1(c.lines))
            << c.kind;
        EXPECT_TRUE(failure.isEmpty());
    }
}

TEST_F(UploadInfoTest, AFileThatCannotBeReadGivesAMessageAndNoReport)
{
    UploadFileReport report;
    QString failure;
    EXPECT_FALSE(report.Build(folder.path(), QStringLiteral("A folder"), QStringLiteral("Raw Data"), failure));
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
    OpenPrinter();
    XmlStatusReader reader;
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
        EXPECT_EQ(Received(c.received.size()), c.received) << c.action;
        EXPECT_EQ(asked.size(), c.messages) << c.action;
        EXPECT_FALSE(connection->CancelPrint);
    }
    ASSERT_EQ(asked.size(), 0);

    asked.clear();
    connection->CancelPrint = true;
    PrinterHousekeeping::Run(PrinterHousekeeping::EraseFonts, *connection, reader);
    EXPECT_TRUE(asked.isEmpty()) << "a cancelled erase asks for no presenter spin";
    EXPECT_FALSE(connection->CancelPrint);
}

TEST_F(UploadInfoTest, TheCurrentFirmwareComesFromTheVersionReply)
{
    OpenPrinter();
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
        printer.SetReply(c.reply);
        const CurrentFirmware::Answer answer = CurrentFirmware::Ask(*connection, 2);
        EXPECT_EQ(Received(3), QByteArray("\x1B\x05\xFC")) << c.text;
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
