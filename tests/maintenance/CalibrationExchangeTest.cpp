// The calibration tools against a kiosk printer on a pseudo-terminal that
// answers with scripted replies: what they send, what they ask the user, and
// what they take from the replies.

#include "CalibrationReplies.h"
#include "KioskCalibrationPrinter.h"

#include "maintenance/utilities/DataCollection.h"
#include "maintenance/utilities/MediaCalibration.h"
#include "maintenance/utilities/PaperModeSwitch.h"
#include "maintenance/utilities/SensorScan.h"
#include "support/ConnectionFixture.h"

#include <gtest/gtest.h>

using namespace calibrationtest;

namespace {

const QByteArray kTagEnquiry("\x1b\x05\xfc", 3);
const QByteArray kReset("\x1b\x40", 2);
const QByteArray kParameterEnquiry("\x1b\x05\x50\x00", 4);
const QByteArray kStatusReport("\x1b\x05\x06", 3);
const QByteArray kStart("\x1b\x23", 2);
const QByteArray kImageRequest("\x1b\x05\xfb", 3);
const QByteArray kStatus("\x1b\x05\x01", 3);
const QByteArray kScanRequest("\x1b\x05\x58", 3);
const QByteArray kStore("\x1b\x26\x04", 3);

QByteArray Set(uint8_t number, uint8_t value) { return QByteArray("\x1b\x26\x50", 3) + char(number) + char(value); }

} // namespace

class CalibrationExchangeTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        if (printer.SlavePath().isEmpty())
            GTEST_SKIP() << "no pseudo-terminal can be opened here";
        UsePort(printer.SlavePath(), true);
        connection->CommSettings->Handshaking = QStringLiteral("None");
        connection->CommSettings->PollEnabled = false;
        // Port cleanups wait this long for leftovers the printer never sends.
        connection->CommSettings->SerialReadTimeoutBase = 50;
    }
    QStringList Asked() const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : asked)
            texts.append(request.text);
        return texts;
    }
    // A printer collected before: parameters 51, 57 and 58 as given, the rest 1.
    static CollectedPrinter Collected(QMap<int, uint8_t> values, bool atLeast353 = false)
    {
        return {*CalibrationParameters::FromReply(ParameterReply(63, values)), QStringLiteral("MRX 4830 (1.0)"),
                atLeast353, false};
    }

    KioskCalibrationPrinter printer;
};

TEST_F(CalibrationExchangeTest, CollectDataIdentifiesThePrinterResetsItAndKeepsItsParameters)
{
    printer.Answer(kTagEnquiry, {TagReply("tagMODEL:MRX 4830;tagFWVERSION:3.54;tagVERSION:354;")});
    printer.Answer(kParameterEnquiry, {ParameterReply(70, {{35, 1}, {58, 40}, {63, 9}})});
    const DataCollection::Result result = DataCollection::Collect(*connection);
    ASSERT_TRUE(result.printer);
    EXPECT_EQ(result.printerTypeText, QStringLiteral("MRX 4830 (3.54)"));
    EXPECT_TRUE(result.printer->firmwareAtLeast353);
    EXPECT_TRUE(result.printer->hasSensorParameters);
    EXPECT_EQ(result.printer->parameters.Count(), 70);
    EXPECT_EQ(result.printer->parameters.Value(58), 40);
    EXPECT_EQ(result.printer->parameters.Value(63), 9);
    EXPECT_EQ(printer.Received(), kTagEnquiry + kReset + kParameterEnquiry);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(CalibrationExchangeTest, ACollectionThatCannotBeTrustedEndsWithItsOwnWord)
{
    const struct {
        QByteArray tags;
        QByteArray parameters;
        std::optional<QString> typeText;
        QString message;
        bool reset;
    } cases[] = {
        {TagReply("tagMODEL:MRX 4830;", 1), {}, DataCollection::kCouldNotReadType, {}, false},
        {TagReply("tagMODEL:MRX 4830;", -1), {}, DataCollection::kCouldNotReadType, {}, false},
        {TagReply("tagMODEL:MRX 4830;"), ParameterReply(60), std::nullopt,
         QStringLiteral("The quorvel cannot assist in calibration with this version of firmware."), true},
        {TagReply("tagMODEL:MRX 4830;"), QByteArray(1, '\x00'), std::nullopt,
         QStringLiteral("The quorvel cannot assist in calibration with this version of firmware."), true},
        {QByteArray("\x00\x02", 2),
         {},
         DataCollection::kCouldNotReadType,
         QStringLiteral("Quorvel could not communicate with the printer. Please check the communication settings."),
         false},
    };
    for (const auto& c : cases) {
        asked.clear();
        printer.Answer(kTagEnquiry, {c.tags});
        printer.Answer(kParameterEnquiry, {c.parameters});
        const QByteArray before = printer.Received();
        const DataCollection::Result result = DataCollection::Collect(*connection);
        EXPECT_FALSE(result.printer) << c.tags.toHex().toStdString();
        EXPECT_EQ(result.printerTypeText, c.typeText) << c.tags.toHex().toStdString();
        EXPECT_EQ(Asked(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(printer.Received().mid(before.size()).contains(kReset), c.reset);
    }
}

TEST_F(CalibrationExchangeTest, TheCalibrationEmptiesThePaperPathCalibratesAndReadsTheParametersBack)
{
    printer.Answer(kStatusReport, {QByteArray("\x10\x00", 2)});
    printer.Answer(kImageRequest, {SensorReply(300)});
    printer.Answer(kStatus, {QByteArray("\x06", 1)});
    printer.Answer(kParameterEnquiry, {ParameterReply(63, {{35, 1}, {51, 48}, {58, 12}})});
    answers = {platform::vbRetry, platform::vbIgnore};
    CollectedPrinter collected = Collected({{51, 80}, {57, 0x0C}, {58, 5}});
    int cleared = 0;
    const auto result = MediaCalibration::Begin(*connection, collected, [&] { ++cleared; });
    ASSERT_TRUE(result);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(result->image, SensorReply(300));
    EXPECT_EQ(result->after.Value(58), 12);
    EXPECT_EQ(CalibrationParameterList::Changed(collected.parameters, result->after, false),
              QList<int32_t>({51, 57, 58}));
    EXPECT_EQ(collected.parameters.Value(58), 0);
    EXPECT_EQ(collected.parameters.Value(51), 50);
    EXPECT_EQ(collected.parameters.Value(57), 0x04);
    EXPECT_EQ(printer.Received(), kStatusReport + kStatusReport + Set(0x3A, 0) + Set(0x33, 50) + Set(0x39, 0x04) +
                                      kStart + kImageRequest + kStatus + kParameterEnquiry);
    const QString question = QStringLiteral("Please remove the paper from the printer and click Retry. If there is no "
                                            "paper in the printer, click Ignore. If you wish to cancel, click Abort.");
    EXPECT_EQ(Asked(), QStringList({question, question,
                                    QStringLiteral("Insert the paper into the printer. The printer will calibrate the "
                                                   "media. Press OK when the light on the printer is solid or flashing "
                                                   "for more than 4 seconds."),
                                    QStringLiteral("The printer calibrated successfully.")}));
    EXPECT_EQ(asked.at(0).buttons, platform::MsgButtons::AbortRetryIgnore);
}

TEST_F(CalibrationExchangeTest, ThePrintersVerdictAndItsRepliesDecideHowFarTheCalibrationGoes)
{
    const QString failed = QStringLiteral("The printer failed calibration.");
    const QString other = QStringLiteral("Another error has occurred in the printer. Calibration is aborted.");
    const QString shortImage =
        QStringLiteral("The complete image data of the scan was not received. The calibration has been aborted.");
    const QString badBlock = QStringLiteral("Could not read parameter data from the printer. Calibration aborted.");
    const struct {
        QByteArray image;
        QByteArray status;
        QByteArray parameters;
        QString last;
        bool calibrated;
    } cases[] = {
        {SensorReply(300), QByteArray("\x15\x0b", 2), ParameterReply(63), failed, true},
        {SensorReply(301), QByteArray("\x15\x03", 2), ParameterReply(63), failed, true},
        {SensorReply(300), QByteArray("\x15\x07", 2), ParameterReply(63), other, false},
        {SensorReply(300), QByteArray("\x15", 1), ParameterReply(63), other, false},
        {SensorReply(299), QByteArray("\x06", 1), ParameterReply(63), shortImage, false},
        {SensorReply(300), QByteArray("\x07", 1), ParameterReply(63, {}, 64), badBlock, false},
        {SensorReply(300), QByteArray("\x07", 1), ParameterReply(62), badBlock, false},
    };
    for (const auto& c : cases) {
        printer.Answer(kStatusReport, {QByteArray("\x10\x01", 2)});
        printer.Answer(kImageRequest, {c.image});
        printer.Answer(kStatus, {c.status});
        printer.Answer(kParameterEnquiry, {c.parameters});
        asked.clear();
        CollectedPrinter collected = Collected({});
        const auto result = MediaCalibration::Begin(*connection, collected, [] {});
        EXPECT_EQ(result.has_value(), c.calibrated) << c.status.toHex().toStdString();
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last().text, c.last) << c.status.toHex().toStdString();
        EXPECT_EQ(asked.size(), 2) << "out of paper: no question before the calibration";
    }
}

TEST_F(CalibrationExchangeTest, StoringSendsTheTwoCommandsAndASilentPrinterPathIsAbortedOnRequest)
{
    ASSERT_TRUE(MediaCalibration::StoreSettings(*connection));
    ASSERT_TRUE(WaitFor([&] { return printer.Received().size() >= 5; }));
    EXPECT_EQ(printer.Received(), QByteArray("\x1b\x5a", 2) + kStore);
    EXPECT_EQ(Asked(), QStringList({QStringLiteral("Please wait for the presenter motor to spin, then click OK.")}));

    asked.clear();
    printer.Answer(kStatusReport, {QByteArray("\x10\x00", 2)});
    answers = {platform::vbAbort};
    CollectedPrinter collected = Collected({{58, 5}});
    const QByteArray before = printer.Received();
    EXPECT_FALSE(MediaCalibration::Begin(*connection, collected, [] {}));
    EXPECT_EQ(printer.Received().mid(before.size()), kStatusReport);
    EXPECT_EQ(collected.parameters.Value(58), 5);
}

TEST_F(CalibrationExchangeTest, ThePaperModeIsWrittenOnlyWhenItChangesAndIntoTheParameterTheFirmwareUses)
{
    const QString fixedPage = QStringLiteral("With the firmware you are using, you cannot use Blackmark mode with "
                                             "Fixed Page Mode. To use Variable Page Mode instead, click OK. Otherwise, "
                                             "click cancel.");
    const struct {
        bool atLeast353;
        uint8_t bmMode;
        uint8_t documentMode;
        PaperModeSwitch::Option option;
        int answer;
        QByteArray sent;
        QStringList questions;
    } cases[] = {
        {true, 1, 0, PaperModeSwitch::BlackMark, platform::vbOK, {}, {}},
        {true, 1, 0, PaperModeSwitch::PlainPaper, platform::vbOK, Set(35, 0) + kStore, {}},
        {true, 0, 2, PaperModeSwitch::BlackMark, platform::vbOK, Set(35, 1) + kStore, {}},
        {false, 1, 0, PaperModeSwitch::BlackMark, platform::vbCancel, {}, {fixedPage}},
        {false, 1, 0, PaperModeSwitch::BlackMark, platform::vbOK, Set(36, 2) + kStore, {fixedPage}},
        {false, 0, 1, PaperModeSwitch::BlackMark, platform::vbOK, Set(36, 2) + kStore, {}},
        {false, 0, 2, PaperModeSwitch::PlainPaper, platform::vbOK, Set(36, 1) + kStore, {}},
        {false, 0, 1, PaperModeSwitch::PlainPaper, platform::vbOK, {}, {}},
    };
    for (const auto& c : cases) {
        CollectedPrinter collected = Collected({{35, c.bmMode}, {36, c.documentMode}}, c.atLeast353);
        answers = {c.answer};
        asked.clear();
        const QByteArray before = printer.Received();
        PaperModeSwitch::Choose(*connection, collected, c.option);
        ASSERT_TRUE(WaitFor([&] { return printer.Received().size() >= before.size() + c.sent.size(); }));
        EXPECT_EQ(printer.Received().mid(before.size()), c.sent) << int(c.option) << c.atLeast353;
        EXPECT_EQ(Asked(), c.questions);
        if (!c.sent.isEmpty()) {
            EXPECT_EQ(PaperModeSwitch::OptionFor(collected), c.option) << "the copy follows the printer";
        }
        answers.clear();
        asked.clear();
        const QByteArray again = printer.Received();
        PaperModeSwitch::Choose(*connection, collected, c.option);
        if (c.answer == platform::vbOK) {
            EXPECT_EQ(printer.Received(), again) << "the same choice again sends nothing";
        }
    }
}

TEST_F(CalibrationExchangeTest, TheScanOfTheOlderKioskPrintersIsAskedForOnceMoreUnlessWhole)
{
    const QString unable = QStringLiteral("Unable to retrieve image data from printer. Scan aborted.");
    const struct {
        int32_t family;
        QList<QByteArray> replies;
        QByteArray enquiry;
        int asks;
        qsizetype drawn;
    } cases[] = {
        {7, {SensorReply(299), SensorReply(300)}, kScanRequest, 2, 300},
        {8, {SensorReply(301), SensorReply(301)}, kScanRequest, 2, 301},
        {7, {SensorReply(299), SensorReply(299)}, kScanRequest, 2, -1},
        {7, {SensorReply(300)}, kScanRequest, 1, 300},
        {11, {SensorReply(120)}, kScanRequest, 1, -1},
        {3, {SensorReply(200), SensorReply(300)}, kImageRequest, 2, 300},
    };
    for (const auto& c : cases) {
        KioskCalibrationPrinter scanner;
        UsePort(scanner.SlavePath(), true);
        scanner.Answer(c.enquiry, c.replies);
        asked.clear();
        const std::optional<QByteArray> image = SensorScan::Scan37mm(*connection, c.family);
        connection->ClosePorts(true);
        EXPECT_EQ(scanner.Asked(c.enquiry), c.asks) << c.family;
        EXPECT_EQ(image ? image->size() : -1, c.drawn) << c.family;
        EXPECT_EQ(Asked(), c.drawn < 0 ? QStringList{unable} : QStringList()) << c.family;
    }
}

TEST_F(CalibrationExchangeTest, AStepScanSendsItsRequestAndCollectsTheStepsThePrinterSends)
{
    const QByteArray request("\x07\x00\x0a\x04\xe2", 5);
    const QByteArray steps("\x00\x01\xc8\x1e"
                           "abcdef",
                           10);
    printer.Answer(request, {steps});
    const std::optional<QByteArray> data =
        SensorScan::ScanSteps(*connection, {1, 10, 1250}, QStringLiteral("1b 55 4C"));
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, steps);
    ASSERT_TRUE(WaitFor([&] { return printer.Received().endsWith("\x1b\x26\x46\x01"); }));
    EXPECT_EQ(printer.Received(), Set(65, 0) + QByteArray("\x1b\x55\x4c") + request + QByteArray("\x1b\x26\x46\x01"));
}

TEST_F(CalibrationExchangeTest, WithoutItsUnlockSequenceTheStepScanSendsNothing)
{
    for (const char* setting : {"", "  ", "1B 5", "1B ZZ", "<27>"}) {
        asked.clear();
        EXPECT_FALSE(SensorScan::ScanSteps(*connection, {1, 10, 1250}, QString::fromLatin1(setting))) << setting;
        ASSERT_EQ(asked.size(), 1) << setting;
        EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("The stepped sensor scan is not available")));
    }
    // Whatever the scan had sent would arrive before this.
    ASSERT_EQ(connection->WriteDataByt("end", 3, false, false), 0);
    ASSERT_TRUE(WaitFor([&] { return printer.Received().endsWith("end"); }));
    EXPECT_EQ(printer.Received(), QByteArray("end"));
}
