// The kiosk upload window's engine against a serial printer on a
// pseudo-terminal: the lists it shows, the file transfer and its closing
// steps, the firmware load monitor, the preparations of each file type and
// printer family, the download of printer files and the printer functions.

#include "printer/KioskFileUpload.h"
#include "printer/KioskPrinterFunctions.h"
#include "printer/KioskTestPrinter.h"
#include "printer/KioskUploadList.h"
#include "printer/KioskUploadProcedure.h"
#include "printer/KioskWorkAccount.h"
#include "printer/XmlStatusReader.h"

#include "app/Startup.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "support/ConnectionFixture.h"
#include "support/FileRefusals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

using kiosktest::CannedPrinterFiles;
using kiosktest::TappedSerialIO;

namespace {

const QByteArray kMRXM3Ready("MRXM3 F/W load:\r\nWaiting for F/W\r\n");
const QByteArray kReceived("Prog received\r\nErasing Flash\r\nExecuting from RAM\r\n");
const QByteArray kProgramming("Programming\r\n");
const QByteArray kStored("Program stored\r\n");
const QString kReminder = QStringLiteral("Please wait for the presenter motor to spin, then click OK.");

QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    return bytes;
}

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

} // namespace

class KioskUploadTest : public ConnectionFixture, public KioskUploadDisplay {
protected:
    std::unique_ptr<platform::PortIOInterface> MakePortIO() override
    {
        auto io = std::make_unique<TappedSerialIO>(printer);
        port = io.get();
        return io;
    }
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        Globals()->objSettings = std::make_shared<clsSettings>();
        Startup::BindSettings(*Globals()->objSettings, QStringLiteral("/Quorvel/generalsettings"));
        if (printer.SlavePath().isEmpty() || !printer.MakeRaw())
            GTEST_SKIP() << "no pseudo-terminal";
        ASSERT_TRUE(folder.isValid());
        UsePort(printer.SlavePath(), true);
        connection->setPollEnabled(false);
        // The printer's replies are in place before they are read; a short quiet time ends each read.
        connection->CommSettings->SerialReadTimeoutBase = 200;
        account = std::make_unique<KioskWorkAccount>(*connection, KioskWorkAccount::Owner::Window);
        upload = std::make_unique<KioskFileUpload>(*connection, *this, [this] { return family; });
        procedure = std::make_unique<KioskUploadProcedure>(
            *connection, *account, *upload, reader,
            KioskUploadProcedure::Printer{[this] { return family; }, [] { return QStringLiteral("Model K80"); }});
    }
    void TearDown() override
    {
        procedure.reset();
        upload.reset();
        ConnectionFixture::TearDown();
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Sends a file through both passes, as the upload procedure does.
    int32_t Upload(const QString& path, bool showMessages = true)
    {
        QString name = path;
        std::unique_ptr<QFile> file;
        const int32_t checked = upload->UploadFileWithProgressUpdate(name, file, true, showMessages);
        if (checked != KioskFileUpload::FileChecked)
            return checked;
        return upload->UploadFileWithProgressUpdate(name, file, false, showMessages);
    }
    // What the printer has received since the last look.
    QByteArray Received()
    {
        porttest::WaitUntil([] { return false; }, 50);
        return printer.Read(0);
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& request : asked)
            texts.append(request.text);
        return texts;
    }

    void TransferStarted(qint64 fileSize) override { shown.append(QStringLiteral("start %1").arg(fileSize)); }
    void TransferProgress(qint64, int32_t bar) override
    {
        bars.append(bar);
        if (onProgress)
            onProgress();
    }
    void MonitorStarted(const QString& pleaseWait) override { shown.append(pleaseWait); }
    void MonitorState(const QString& state) override { shown.append(state); }
    void TransferEnded() override { shown.append(QStringLiteral("end")); }

    porttest::PseudoTerminal printer;
    TappedSerialIO* port = nullptr;
    QTemporaryDir folder;
    int32_t family = 2;
    XmlStatusReader reader;
    std::unique_ptr<KioskWorkAccount> account;
    std::unique_ptr<KioskFileUpload> upload;
    std::unique_ptr<KioskUploadProcedure> procedure;
    QStringList shown;
    QList<int32_t> bars;
    std::function<void()> onProgress;
};

TEST_F(KioskUploadTest, TheProgramListShowsNamedEntriesAndThePrinterListGroupsItsFiles)
{
    pugi::xml_document settings;
    ASSERT_TRUE(
        settings.load_string("<Quorvel><quorvelfilelist>"
                             "<fonts><File Display_Name=\"Big\">/fonts/big.hvf</File><File>/fonts/nameless.hvf</File>"
                             "<File Display_Name=\"small.hvf\">/fonts/small.hvf</File></fonts>"
                             "<rawdata><File Display_Name=\"Slip\">C:\\slips\\slip.prn</File></rawdata>"
                             "</quorvelfilelist></Quorvel>"));
    clsStoredFilesByt list;
    const auto fonts = KioskUploadList::LoadFileListBranch(settings, QStringLiteral("fonts"), list);
    ASSERT_EQ(fonts.size(), 2) << "an entry without a display name is left out";
    EXPECT_EQ(fonts[0].text, QStringLiteral("Big (big.hvf)"));
    EXPECT_EQ(fonts[1].text, QStringLiteral("small.hvf")) << "a title equal to the description shows once";
    EXPECT_EQ(fonts[0].image, 7);
    const auto raw = KioskUploadList::LoadFileListBranch(settings, QStringLiteral("rawdata"), list);
    ASSERT_EQ(raw.size(), 1);
    EXPECT_EQ(raw[0].text, QStringLiteral("Slip (slip.prn)"));
    EXPECT_TRUE(KioskUploadList::LoadFileListBranch(settings, QStringLiteral("firmware"), list).isEmpty());
    EXPECT_EQ(list.TotalCount(), 3);
    list.SetCollectionKey(QStringLiteral("fonts"));
    list.SetPersonalKey(fonts[0].key);
    ASSERT_NE(list.WorkingObject(), nullptr);
    EXPECT_EQ(list.WorkingObject()->OriginalFileName(), QStringLiteral("/fonts/big.hvf"));

    CannedPrinterFiles canned;
    canned.files = {{"Counter", "CTR", 4, {}, 0}, {"F1", "HVF", 100, {}, 0}, {"", "HWT", 0, {}, 0},
                    {"L1", "HVL", 30, {}, 0},     {"", "HVF", 9, {}, 0},     {"", "PRM", 16, {}, 0},
                    {"3.40", "BIN", 0, {}, 0},    {"", "XYZ", 2, {}, 0}};
    QString message;
    const auto directory = canned.GetPrinterDirectory(message);
    QStringList texts;
    QList<int32_t> images;
    for (const auto& entry : KioskUploadList::PrinterDirectoryEntries(*directory)) {
        texts.append(entry.text);
        images.append(entry.image);
    }
    EXPECT_EQ(texts, (QStringList{"F1 (100 bytes)", " (9 bytes)", "L1 (30 bytes)", "Counter (4 bytes)",
                                  "Hardware Tags (size unknown)", "Parameters (16 bytes)", "3.40 (size unknown)",
                                  " (2 bytes)"}));
    EXPECT_EQ(images, (QList<int32_t>{7, 7, 8, 9, 12, 9, 3, 9}));
}

TEST_F(KioskUploadTest, AFileGoesOutInBlocksOfTheSerialBlockSizeWithTheBarEndingFull)
{
    const struct {
        qsizetype size;
        QList<qsizetype> writes;
    } cases[] = {
        {512, {512}},
        {513, {512, 1}},
        {10000, QList<qsizetype>(19, 512) << 272},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        port->writes.clear();
        bars.clear();
        asked.clear();
        const QByteArray bytes = Pattern(c.size);
        EXPECT_EQ(Upload(WriteFile(QStringLiteral("data.bin"), bytes)), KioskFileUpload::FileSent);
        EXPECT_EQ(Received(), bytes) << "the printer gets the file whole";
        QList<qsizetype> writes;
        for (const QByteArray& write : port->writes)
            writes.append(write.size());
        EXPECT_EQ(writes, c.writes);
        ASSERT_FALSE(bars.isEmpty());
        EXPECT_EQ(bars.last(), KioskFileUpload::kBarMaximum);
        EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
        EXPECT_EQ(Texts(), QStringList{kReminder});
    }
}

TEST_F(KioskUploadTest, FilesThatCannotBeSentAreRefusedBeforeAnythingGoesOut)
{
    const QString locked = WriteFile(QStringLiteral("locked.bin"), "data");
    const qvtest::ClosedPath closed(locked, QFileDevice::Permissions());
    const bool canLock = closed.Failure().isEmpty();
    const struct {
        const char* what;
        QString path;
        int32_t result;
        QString box;
    } cases[] = {
        {"no name", QString(), KioskFileUpload::FileMissing, QString()},
        {"a missing file", folder.filePath(QStringLiteral("none.bin")), KioskFileUpload::FileMissing,
         "\"" + folder.filePath(QStringLiteral("none.bin")) +
             "\" could not be opened. Please make sure the file is not in use by another program. ()"},
        {"an empty file", WriteFile(QStringLiteral("empty.bin"), QByteArray()), KioskFileUpload::FileEmpty,
         "\"" + folder.filePath(QStringLiteral("empty.bin")) + "\" is zero bytes and cannot be uploaded."},
        {"a file that cannot be read", locked, KioskFileUpload::FileMissing,
         "\"" + locked + "\" could not be opened. Please make sure the file is not in use by another program. ("},
    };
    for (const auto& c : cases) {
        if (!canLock && c.path == locked)
            continue;
        asked.clear();
        QString name = c.path;
        std::unique_ptr<QFile> file;
        EXPECT_EQ(upload->UploadFileWithProgressUpdate(name, file, true, true), c.result) << c.what;
        EXPECT_EQ(file, nullptr) << c.what;
        EXPECT_TRUE(name.isEmpty()) << c.what;
        ASSERT_EQ(asked.size(), c.box.isEmpty() ? 0 : 1) << c.what;
        if (!c.box.isEmpty()) {
            EXPECT_TRUE(asked[0].text.startsWith(c.box)) << asked[0].text.toStdString();
            EXPECT_EQ(asked[0].icon, platform::MsgIcon::Exclamation);
        }
        name = c.path;
        EXPECT_EQ(upload->UploadFileWithProgressUpdate(name, file, true, false), c.result) << c.what << " quietly";
        EXPECT_EQ(asked.size(), c.box.isEmpty() ? 0 : 1) << c.what << ": no box without messages";
    }
    EXPECT_TRUE(port->writes.isEmpty());
}

TEST_F(KioskUploadTest, TheFamilyDecidesTheClosingStep)
{
    const struct {
        int32_t family;
        bool messages;
        QByteArray after;
        QStringList boxes;
    } cases[] = {
        {11, true, Hex("1b3f"), {QStringLiteral("Firmware load complete.")}},
        {5, true, QByteArray(), {kReminder}},
        {11, false, QByteArray(), {}},
    };
    const QByteArray bytes = Pattern(700);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        family = c.family;
        asked.clear();
        EXPECT_EQ(Upload(WriteFile(QStringLiteral("font.hvf"), bytes), c.messages), KioskFileUpload::FileSent);
        EXPECT_EQ(Received(), bytes + c.after);
        EXPECT_EQ(Texts(), c.boxes);
    }
}

// A block that did not go out ends the upload: no block after the hole and no
// closing step that would call the load complete.
TEST_F(KioskUploadTest, ABlockThatDoesNotGoOutEndsTheUpload)
{
    family = KioskFileUpload::kPVSFamily;
    const QString file = WriteFile(QStringLiteral("firmware.bin"), Pattern(1500));

    // The user gives up at the connection's own question: a cancel, nothing more to say.
    port->refusedWrite = 2;
    answers = {platform::vbCancel};
    EXPECT_EQ(Upload(file), KioskFileUpload::FileSent);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.value(0).buttons, platform::MsgButtons::RetryCancel);
    EXPECT_EQ(Received(), Pattern(512)) << "nothing after the refused block";

    // A port that cannot be opened refuses every block: told once, and no load called complete.
    asked.clear();
    UsePort(folder.filePath(QStringLiteral("no-such-line")), false);
    EXPECT_EQ(Upload(file), KioskFileUpload::FileSent);
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("The transmitting port failed to open.")));
    EXPECT_EQ(shown.last(), QStringLiteral("end"));
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(KioskUploadTest, ACancelStopsAfterTheBlockAndAMRXM3PrinterGetsItsSettingsBack)
{
    family = KioskFileUpload::kMRXM3Family;
    connection->CommSettings->LeavePortsOpen = false;
    connection->setPollEnabled(true);
    onProgress = [this] {
        EXPECT_FALSE(connection->PollEnabled()) << "no polling while the file goes out";
        EXPECT_TRUE(connection->CommSettings->LeavePortsOpen());
        connection->RequestCancelPrint();
    };
    EXPECT_EQ(Upload(WriteFile(QStringLiteral("firmware.bin"), Pattern(2000))), KioskFileUpload::FileSent);
    EXPECT_EQ(Received(), Pattern(512)) << "one block, then the cancel";
    EXPECT_TRUE(asked.isEmpty()) << "no monitor after a cancel";
    EXPECT_TRUE(connection->PollEnabled());
    EXPECT_FALSE(connection->CommSettings->LeavePortsOpen());
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(KioskUploadTest, TheMRXM3MonitorFollowsTheFirmwareLoadToItsEnd)
{
    family = KioskFileUpload::kMRXM3Family;
    const QByteArray bytes = Pattern(600);
    const QString success = QStringLiteral("The firmware loading process completed successfully.");
    const struct {
        const char* what;
        QByteArray received, programming, stored;
        bool cancelAtBurn;
        QString box;
    } cases[] = {
        {"a whole load", kReceived, kProgramming, kStored, false, success},
        {"the file not confirmed", kReceived.chopped(1), kProgramming, kStored, false,
         QStringLiteral("The printer did not confirm that it received the firmware file.")},
        {"no programming", kReceived, "Programming\r", kStored, false,
         QStringLiteral("The printer did not confirm that it was programming the firmware.")},
        {"nothing stored", kReceived, kProgramming, QByteArray(), false,
         QStringLiteral("The printer did not confirm that the program was stored.")},
        {"cancelled while it burns", kReceived, kProgramming, kStored, true,
         QStringLiteral("Firmware upload process aborted.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connection->setPollEnabled(true);
        connection->CommSettings->LeavePortsOpen = false;
        asked.clear();
        shown.clear();
        port->afterWrite = [&](const QByteArray& got) {
            if (got.size() == bytes.size())
                printer.Write(c.received);
        };
        port->beforeDelay = [&](int32_t ms) { printer.Write(ms == 400 ? c.programming : c.stored); };
        int looks = 0;
        port->lineState = [&] {
            if (c.cancelAtBurn)
                connection->RequestCancelPrint();
            return ++looks == 1 ? 0 : platform::PortIOInterface::SerialClearToSend;
        };
        EXPECT_EQ(Upload(WriteFile(QStringLiteral("firmware.bin"), bytes)), KioskFileUpload::FileSent);
        EXPECT_EQ(Texts(), QStringList{c.box});
        EXPECT_EQ(shown.contains(QStringLiteral("Operation complete.")), c.box == success);
        EXPECT_TRUE(shown.contains(QStringLiteral("Please wait while the Quorvel monitors your firmware upload.")));
        EXPECT_TRUE(connection->PollEnabled()) << "polling is back on";
        EXPECT_FALSE(connection->CommSettings->LeavePortsOpen()) << "ports are closed after use again";
        EXPECT_FALSE(connection->CancelPrint());
        printer.Read(0);
    }
}

TEST_F(KioskUploadTest, EachTypeAndFamilySendsItsPreparationBeforeTheFile)
{
    const QByteArray small = Pattern(300);
    const QByteArray large = Pattern(65982);
    const QString restart =
        QStringLiteral("Please turn the printer off, then back on, then click OK to proceed with the firmware upload.");
    const QString question = QStringLiteral("Your printer currently has firmware version ");
    const struct {
        const char* what;
        const char* type;
        int32_t family;
        QByteArray file;
        QByteArray version;
        QList<int> answers;
        QByteArray prefix;
        bool fileSent;
        QStringList boxes;
    } cases[] = {
        {"raw data", "rawdata", 2, small, {}, {}, {}, true, {kReminder}},
        {"a font", "fonts", 2, small, {}, {}, Hex("1b2600"), true, {kReminder}},
        {"a local font", "l_fonts", 9, small, {}, {}, Hex("1b2600"), true, {kReminder}},
        {"a font on family 6",
         "fonts",
         6,
         small,
         {},
         {},
         {},
         false,
         {QStringLiteral("The Model K80 does not support font uploading.")}},
        {"a font on family 10",
         "l_fonts",
         10,
         small,
         {},
         {},
         {},
         false,
         {QStringLiteral("The Model K80 does not support font uploading.")}},
        {"a logotype", "logotype", 4, small, {}, {}, Hex("1b2601"), true, {kReminder}},
        {"a logotype on family 3",
         "logotype",
         3,
         small,
         {},
         {},
         {},
         false,
         {QStringLiteral("The Model K80 does not support logotype uploading.")}},
        {"firmware on family 7: no version enquiry",
         "firmware",
         7,
         small,
         {},
         {},
         Hex("1b00"),
         true,
         {restart, kReminder}},
        {"firmware, restart refused", "l_firmware", 5, small, {}, {platform::vbCancel}, {}, false, {restart}},
        {"version 3.28 and a long file: No",
         "firmware",
         2,
         large,
         Hex("031c"),
         {platform::vbOK, platform::vbNo},
         Hex("1b0507"),
         false,
         {restart, question}},
        {"version 3.28 and a long file: Yes",
         "firmware",
         2,
         large,
         Hex("031c"),
         {platform::vbOK, platform::vbYes},
         Hex("1b05071b00"),
         true,
         {restart, question, kReminder}},
        {"version 2.50 is older still",
         "firmware",
         3,
         large,
         Hex("0232"),
         {platform::vbOK, platform::vbCancel},
         Hex("1b0507"),
         false,
         {restart, question}},
        {"version 3.29", "firmware", 2, large, Hex("031d"), {}, Hex("1b05071b00"), true, {restart, kReminder}},
        {"version 4.00", "firmware", 2, large, Hex("0400"), {}, Hex("1b05071b00"), true, {restart, kReminder}},
        {"a file at the limit",
         "firmware",
         2,
         large.chopped(1),
         Hex("031c"),
         {},
         Hex("1b05071b00"),
         true,
         {restart, kReminder}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        family = c.family;
        answers = c.answers;
        asked.clear();
        port->afterWrite = [&](const QByteArray& got) {
            if (got.endsWith(Hex("1b0507")))
                printer.Write(c.version);
        };
        procedure->BeginUpload(QString::fromLatin1(c.type), WriteFile(QStringLiteral("file.bin"), c.file));
        const QByteArray got = Received();
        EXPECT_TRUE(got == c.prefix + (c.fileSent ? c.file : QByteArray()))
            << got.size() << " bytes, beginning " << got.left(8).toHex().toStdString();
        QStringList texts = Texts();
        for (QString& text : texts)
            if (text.startsWith(question))
                text = question;
        EXPECT_EQ(texts, c.boxes);
        EXPECT_FALSE(connection->CancelPrint());
        EXPECT_EQ(connection->BytesWritten, 0);
    }
}

TEST_F(KioskUploadTest, AMRXM3PrinterMustSayItWaitsForFirmware)
{
    family = KioskFileUpload::kMRXM3Family;
    connection->setPollEnabled(true);
    connection->CommSettings->LeavePortsOpen = false;
    port->beforeDelay = [&](int32_t) { printer.Write(QByteArray(kMRXM3Ready).replace("F/W\r\n", "F/W.\r\n")); };
    procedure->BeginUpload(QStringLiteral("firmware"), WriteFile(QStringLiteral("firmware.hex"), Pattern(400)));
    EXPECT_EQ(Received(), QByteArray("!C\n\r!H F\n\r")) << "no byte of the file";
    EXPECT_EQ(Texts(),
              QStringList{QStringLiteral(
                  "The printer did not specify that it was ready to receive firmware. Load process aborted.")});
    EXPECT_TRUE(connection->PollEnabled()) << "a refused load gives the settings back at once";
    EXPECT_FALSE(connection->CommSettings->LeavePortsOpen());
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(KioskUploadTest, ABootwareFileOnASlowSerialLineOffersTheBootRate)
{
    const QByteArray bootware = "tagFILETYPE:BOOT;tagVERSION:1.0;" + Pattern(200);
    const QString boot = QStringLiteral("This file is a bootware file.");
    const struct {
        int32_t baud;
        QList<int> answers;
        int32_t baudAfter;
        int questions;
        bool sent;
    } cases[] = {
        {9600, {platform::vbYes, platform::vbOK}, 115200, 2, true},
        {9600, {platform::vbNo, platform::vbOK}, 9600, 2, true},
        {9600, {platform::vbCancel}, 9600, 1, false},
        {115200, {platform::vbOK}, 115200, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        connection->CommSettings->BaudRate = c.baud;
        answers = c.answers;
        asked.clear();
        procedure->BeginUpload(QStringLiteral("l_firmware"), WriteFile(QStringLiteral("boot.bin"), bootware));
        EXPECT_EQ(connection->CommSettings->BaudRate(), c.baudAfter);
        const QStringList texts = Texts();
        ASSERT_GE(texts.size(), c.questions);
        EXPECT_EQ(texts[c.questions - 1].startsWith(boot), c.questions == 2 || c.baud == 115200);
        EXPECT_TRUE(Received() == (c.sent ? Hex("1b01") + bootware : QByteArray()));
    }
}

TEST_F(KioskUploadTest, APVSFileWithoutAnXMLReplyLeavesTheApplicationBeforeItGoesOut)
{
    family = KioskFileUpload::kPVSFamily;
    const QByteArray payload = Pattern(100);
    QByteArray framed = QByteArray::fromHex("00000064") + payload;
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(payload.constData()), 100));
    for (int shift = 24; shift >= 0; shift -= 8)
        framed.append(char(crc >> shift));
    procedure->BeginUpload(QStringLiteral("firmware"), WriteFile(QStringLiteral("pvs.bin"), framed));
    // The XML status enquiries, then leaving the application, the firmware start and the file.
    const QByteArray got = Received();
    EXPECT_TRUE(got.startsWith(Hex("1b05")) && got.endsWith(Hex("1bff00") + Hex("1b00") + framed + Hex("1b3f")) &&
                got.count(Hex("1bff00")) == 1)
        << got.left(16).toHex().toStdString() << " ... " << got.right(4).toHex().toStdString();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Firmware load complete.")}) << "no question on the way";
}

TEST_F(KioskUploadTest, APrinterFileIsSavedWholeAndReadFromThePrinterOnce)
{
    CannedPrinterFiles canned;
    canned.files = {{"Logo", "HVL", 5000, Pattern(5000), CannedPrinterFiles::FileRead},
                    {"Bad", "HVF", 10, Pattern(10), CannedPrinterFiles::ChecksumFailed},
                    {"Lost", "HVF", 10, Pattern(10), 2}};
    QString message;
    const auto directory = canned.GetPrinterDirectory(message);
    const auto listed = directory->NewEnum();
    const QString first = folder.filePath(QStringLiteral("logo.hvl"));
    const QString second = folder.filePath(QStringLiteral("again/logo2.hvl"));
    QDir().mkpath(folder.filePath(QStringLiteral("again")));
    files.Choose(first);
    files.Choose(second);
    procedure->Download(canned, *listed[0], *Globals()->objSettings);
    procedure->Download(canned, *listed[0], *Globals()->objSettings);
    EXPECT_EQ(canned.downloads, 1) << "the second save takes the bytes already read";
    for (const QString& path : {first, second}) {
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(saved.readAll() == Pattern(5000));
    }
    ASSERT_EQ(files.asked.size(), 2);
    EXPECT_EQ(files.asked[1].initialFolder, folder.path()) << "the next dialog starts where the last file went";
    EXPECT_EQ(Globals()->objSettings->objSaverLoader->GS(QStringLiteral("LastSaveDownload")), second);

    const struct {
        int index;
        QString box;
    } failures[] = {
        {1, QStringLiteral("The checksum failed on the downloaded file. Download aborted.")},
        {2, QStringLiteral("The file could not be read from the printer. Download aborted.")},
    };
    for (const auto& f : failures) {
        asked.clear();
        procedure->Download(canned, *listed[f.index], *Globals()->objSettings);
        EXPECT_EQ(Texts(), QStringList{f.box});
        EXPECT_FALSE(listed[f.index]->HasData());
        EXPECT_EQ(files.asked.size(), 2) << "nothing to save";
    }
}

TEST_F(KioskUploadTest, AFailedSaveKeepsTheFileThatWasThere)
{
    const QString path = WriteFile(QStringLiteral("kept.bin"), "old contents");
    clsSingleStoredFileByt file;
    file.SetData(Pattern(64));
    const auto expectKept = [&](bool saved) {
        EXPECT_FALSE(saved);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("There was an error saving the file: ")));
        EXPECT_TRUE(asked[0].text.endsWith(QStringLiteral(" Save aborted.")));
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old contents"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.bin")})
            << "no temporary is left";
        asked.clear();
    };
    {
        SCOPED_TRACE("a disk that fills within the new file");
        bool saved = true;
        {
            const qvtest::FileSizeLimit full(16);
            saved = KioskPrinterFunctions::DoSaveFile(file, path);
        }
        expectKept(saved);
    }
    {
        SCOPED_TRACE("a folder that takes no new file");
        bool saved = true;
        {
            const qvtest::ClosedPath closed(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            if (!closed.Failure().isEmpty())
                GTEST_SKIP() << closed.Failure().toStdString();
            saved = KioskPrinterFunctions::DoSaveFile(file, path);
        }
        expectKept(saved);
    }
}

TEST_F(KioskUploadTest, ThePrinterFunctionsSendTheirCommands)
{
    const QString fonts = QStringLiteral(
        "Please turn the printer off, then back on, then click OK to proceed with the font erasing procedure.");
    const QString spin = QStringLiteral("Please wait for the presenter to spin, then click OK.");
    const struct {
        const char* type;
        int32_t family;
        QList<int> answers;
        QByteArray sent;
        QStringList boxes;
    } cases[] = {
        {"fonts", 2, {}, Hex("1b2643"), {fonts, spin}},
        {"l_fonts", 2, {}, Hex("1b2643"), {fonts, spin}},
        {"fonts", 2, {platform::vbCancel}, {}, {fonts}},
        {"l_logotype",
         4,
         {},
         Hex("1b264c"),
         {QStringLiteral("Please turn the printer off, then back on, then click OK to proceed with the logotype "
                         "erasing procedure."),
          spin}},
        {"firmware", 5, {}, Hex("1b5000"), {}},
        {"l_firmware", 10, {}, Hex("1b5000"), {}},
        {"rawdata", 2, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        answers = c.answers;
        asked.clear();
        KioskPrinterFunctions::RunPrinterFunction(*connection, reader, c.family, QString::fromLatin1(c.type));
        EXPECT_EQ(Received().toHex(), c.sent.toHex());
        EXPECT_EQ(Texts(), c.boxes);
    }
    KioskPrinterFunctions::RunPrinterFunction(*connection, reader, KioskFileUpload::kPVSFamily,
                                              QStringLiteral("firmware"));
    const QByteArray asked11 = Received();
    EXPECT_FALSE(asked11.contains(Hex("1b5000"))) << "a PVS printer prints its configuration page instead";
}
