#include "maintenance/upload/FirmwarePreparation.h"
#include "UploadPrinterFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

namespace {

using Route = FirmwarePreparation::Route;
using Outcome = FirmwarePreparation::Outcome;

QByteArray PacImage(const QByteArray& payload)
{
    char length[4];
    char crc[4];
    qToBigEndian(uint32_t(payload.size()), length);
    qToBigEndian(uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(payload.constData()), uInt(payload.size()))), crc);
    return QByteArray(length, 4) + payload + QByteArray(crc, 4);
}

const QByteArray kEsc("\x1B", 1);
const QByteArray kZeros(640, '\0');
const QByteArray kVersionEnquiry("\x1B\x05\x07", 3);
const QByteArray kFirmwareFollows("\x1B\x00", 2);
const QByteArray kBootMode("\x1B\x01", 2);
const QByteArray kLoadRequest("!C\n\r!H F\n\r");
const QByteArray kLoaderReady("MRXM3 F/W load:\r\nWaiting for F/W\r\n");

QByteArray Personality(const char* module)
{
    return QByteArray("<norvale-calvenna-personality><model module=\"") + module +
           "\">P</model><status><code id=\"0\"/></status></norvale-calvenna-personality>";
}

TEST(FirmwarePreparationRules, RouteByFamilyFileFormAndHeader)
{
    const QByteArray boot("tagFILETYPE:BOOT;tagMODEL:X;");
    const QByteArray application("tagFILETYPE:APP;tagMODEL:X;");
    const struct {
        const char* name;
        int32_t family;
        QByteArray image;
        Route route;
    } cases[] = {
        {"MRXM3 never looks at the file", 10, PacImage(boot), Route::Mrxm3LoadRequest},
        {"container bootware", 11, PacImage(boot), Route::PvsBootware},
        {"container firmware", 11, PacImage(application), Route::PvsFirmware},
        {"container without header", 11, PacImage("body"), Route::PvsFirmware},
        {"the container form decides, not the family", 9, PacImage(boot), Route::PvsBootware},
        {"plain bootware", 9, boot, Route::Bootware},
        {"plain bootware on family 11", 11, boot, Route::Bootware},
        {"header compared case-sensitively", 9, "tagFILETYPE:boot;", Route::Application},
        {"header without its closing semicolon", 9, "tagFILETYPE:BOOT", Route::Application},
        {"plain application", 2, application, Route::Application},
        {"container damaged by one byte", 11, PacImage(boot).chopped(1), Route::Bootware},
        {"shorter than a container", 11, "tagF", Route::Application},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirmwarePreparation::ChooseRoute(c.family, c.image), c.route) << c.name;
}

TEST(FirmwarePreparationRules, IncompatibilityQuestionOnlyForOldFamily9FirmwareAndLargeImages)
{
    const qsizetype large = FirmwarePreparation::kLargestOldImage + 1;
    const struct {
        const char* name;
        int32_t family;
        QByteArray version;
        qsizetype size;
        bool asked;
    } cases[] = {
        {"3.28 with a large image", 9, "\x03\x1C", large, true},
        {"3.28 with the largest small image", 9, "\x03\x1C", large - 1, false},
        {"3.29 is new enough", 9, "\x03\x1D", large, false},
        {"4.00 is new enough", 9, QByteArray("\x04\x00", 2), large, false},
        {"2.50 is older than 3.29", 9, "\x02\x32", large, true},
        {"one byte is no version", 9, "\x03", large, false},
        {"three bytes are no version", 9, QByteArray("\x03\x1C\x00", 3), large, false},
        {"no reply", 9, QByteArray(), large, false},
        {"family 5 asks but never warns", 5, "\x03\x1C", large, false},
        {"family 2 asks but never warns", 2, "\x01\x01", large, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirmwarePreparation::NeedsIncompatibilityQuestion(c.family, c.version, c.size), c.asked) << c.name;
}

class FirmwarePreparationTest : public UploadPrinterFixture {
protected:
    QString WriteFile(const QByteArray& bytes)
    {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("firmware.hex"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    Outcome Run(int32_t family, const QString& path)
    {
        return FirmwarePreparation(*connection, xml, bootLoadPending).Run(family, path);
    }

    QTemporaryDir folder;
};

TEST_F(FirmwarePreparationTest, OldFamily9FirmwareAsksBeforeALargeImage)
{
    const QByteArray image(FirmwarePreparation::kLargestOldImage + 1, 'A');
    const struct {
        int answer;
        Outcome outcome;
        QByteArray sent;
    } cases[] = {
        {platform::vbNo, Outcome::Stop, kZeros + kVersionEnquiry},
        {platform::vbCancel, Outcome::Stop, kZeros + kVersionEnquiry},
        {platform::vbYes, Outcome::Continue, kZeros + kVersionEnquiry + kFirmwareFollows},
    };
    for (const auto& c : cases) {
        StartPrinter({{kVersionEnquiry, QByteArray("\x03\x1C")}});
        const QString path = WriteFile(image);
        asked.clear();
        answers = {c.answer};
        EXPECT_EQ(Run(9, path), c.outcome);
        EXPECT_EQ(ReceivedAtLeast(c.sent.size()), c.sent);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].title, QStringLiteral("Firmware Load Incompatibility"));
        EXPECT_EQ(asked[0].buttons, platform::MsgButtons::YesNoCancel);
        EXPECT_EQ(asked[0].icon, platform::MsgIcon::Critical);
        EXPECT_EQ(asked[0].defaultButton, 1) << "No is the default";
        EXPECT_TRUE(asked[0].text.startsWith(
            QStringLiteral("Your MRX 4700 series printer currently has firmware version 328 installed.")));
        connection->ClosePorts(true);
    }
}

TEST_F(FirmwarePreparationTest, ApplicationFirmwareOfANewPrinterGoesStraightOn)
{
    StartPrinter({{kVersionEnquiry, QByteArray("\x03\x1D")}});
    EXPECT_EQ(Run(9, WriteFile(QByteArray(FirmwarePreparation::kLargestOldImage + 1, 'A'))), Outcome::Continue);
    const QByteArray expected = kZeros + kVersionEnquiry + kFirmwareFollows;
    EXPECT_EQ(ReceivedAtLeast(expected.size()), expected);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(FirmwarePreparationTest, Mrxm3LoaderMustAnnounceItselfExactly)
{
    const struct {
        const char* name;
        QByteArray reply;
        Outcome outcome;
    } cases[] = {
        {"ready", kLoaderReady, Outcome::Continue},
        {"without the final line end", kLoaderReady.chopped(2), Outcome::Stop},
        {"with an extra character", kLoaderReady + "x", Outcome::Stop},
        {"silent", QByteArray(), Outcome::Stop},
    };
    for (const auto& c : cases) {
        StartPrinter({{kLoadRequest, c.reply}});
        asked.clear();
        EXPECT_EQ(Run(10, QStringLiteral("/no/such/file")), c.outcome) << c.name;
        EXPECT_EQ(ReceivedAtLeast(kLoadRequest.size()), kLoadRequest) << c.name;
        if (c.outcome == Outcome::Stop) {
            ASSERT_EQ(asked.size(), 1) << c.name;
            EXPECT_EQ(asked[0].text, QStringLiteral("The printer did not specify that it was ready to receive "
                                                    "firmware. Load process aborted."));
        } else {
            EXPECT_TRUE(asked.isEmpty()) << c.name;
        }
        connection->ClosePorts(true);
    }
}

TEST_F(FirmwarePreparationTest, SerialBootwareOffersTheBootBitRateThenAsksForBootMode)
{
    StartPrinter();
    answers = {platform::vbYes, platform::vbOK};
    EXPECT_EQ(Run(2, WriteFile("tagFILETYPE:BOOT;body")), Outcome::Continue);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(
        asked[0].text.startsWith(QStringLiteral("You are attempting to load a bootware file on a serial port")));
    EXPECT_TRUE(asked[1].text.startsWith(QStringLiteral("This file is a bootware file.")));
    EXPECT_EQ(connection->CommSettings->BaudRate(), 115200);
    EXPECT_TRUE(CoreFixture::SettingsFileText().contains(QStringLiteral("115200")));
    EXPECT_EQ(ReceivedAtLeast(4), kBootMode + kFirmwareFollows);
}

TEST_F(FirmwarePreparationTest, CancelledBootModeInstructionSendsNothing)
{
    StartPrinter();
    connection->CommSettings->BaudRate = 115200;
    answers = {platform::vbCancel};
    EXPECT_EQ(Run(2, WriteFile("tagFILETYPE:BOOT;body")), Outcome::Stop);
    ASSERT_EQ(asked.size(), 1) << "no bit-rate question at 115200";
    EXPECT_TRUE(printer->Received().isEmpty());
}

TEST_F(FirmwarePreparationTest, UnreadableFileStopsBeforeAnythingIsSent)
{
    StartPrinter();
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"empty", WriteFile(QByteArray())},
        {"missing", QDir(folder.path()).filePath(QStringLiteral("gone.hex"))},
    };
    for (const auto& c : cases) {
        asked.clear();
        EXPECT_EQ(Run(2, c.path), Outcome::Stop) << c.name;
        ASSERT_EQ(asked.size(), 1) << c.name;
        EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Quorvel was unable to read the file from disk: ")))
            << c.name;
        EXPECT_TRUE(asked[0].text.endsWith(QStringLiteral("File upload aborted."))) << c.name;
    }
    EXPECT_TRUE(printer->Received().isEmpty());
}

TEST_F(FirmwarePreparationTest, PvsBootwareOnAPrinterInBootModeOnlyConfirms)
{
    const QByteArray boot = Personality("Boot");
    StartPrinter({{QByteArray("\x1B\x05P\x42"), boot}, {QByteArray("\x1B\x05\x01"), boot}});
    const struct {
        int answer;
        Outcome outcome;
        bool pending;
    } cases[] = {{platform::vbCancel, Outcome::Stop, false}, {platform::vbOK, Outcome::Continue, true}};
    for (const auto& c : cases) {
        bootLoadPending = false;
        asked.clear();
        answers = {platform::vbNo, c.answer};
        EXPECT_EQ(Run(11, WriteFile(PacImage("tagFILETYPE:BOOT;"))), c.outcome);
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[0].title, QStringLiteral("settings Problem")) << "no hardware handshake on a serial line";
        EXPECT_EQ(asked[1].title, QStringLiteral("Load PVS-Series Bootware File"));
        EXPECT_EQ(asked[1].buttons, platform::MsgButtons::OKCancel);
        EXPECT_EQ(bootLoadPending, c.pending);
        if (c.pending)
            EXPECT_TRUE(WaitFor([&] { return printer->Received().endsWith(kBootMode); }));
        else
            EXPECT_FALSE(printer->Received().contains(kBootMode));
    }
}

TEST_F(FirmwarePreparationTest, PvsFirmwareLeftInItsApplicationGoesOutBare)
{
    const QByteArray application = Personality("Application");
    StartPrinter({{QByteArray("\x1B\x05P\x42"), application}, {QByteArray("\x1B\x05\x01"), application}});
    answers = {platform::vbNo, platform::vbNo};
    EXPECT_EQ(Run(11, WriteFile(PacImage("tagFILETYPE:APP;"))), Outcome::Continue);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].title, QStringLiteral("Load PVS-Series Firmware File"));
    EXPECT_FALSE(printer->Received().contains(kEsc + '\xFF')) << "the printer was not told to leave";
    EXPECT_FALSE(printer->Received().endsWith(kFirmwareFollows));
}

} // namespace
