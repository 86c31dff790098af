// What the calibration tools read from a kiosk printer's replies and tags, and
// the commands they build, without a printer.

#include "CalibrationReplies.h"

#include "maintenance/utilities/CalibrationParameters.h"
#include "maintenance/utilities/DataCollection.h"
#include "maintenance/utilities/PaperModeSwitch.h"
#include "maintenance/utilities/SensorImage.h"
#include "maintenance/utilities/SensorScan.h"

#include <gtest/gtest.h>

using namespace calibrationtest;

TEST(CalibrationDataTest, ASensorImageIsReadWithinTheLengthGivenAndTheBytesThere)
{
    const QByteArray full = SensorReply(300);
    const struct {
        QByteArray data;
        int32_t length;
        int samples;
    } cases[] = {
        {full, 300, 296},        // 37 mm at eight samples a millimetre
        {full, 4, 0},            // a header alone
        {full.left(10), 300, 6}, // a length past the data reads the data only
        {full, 120, 116},        // a shorter length cuts the samples
        {full.left(3), 300, -1}, // no whole header
        {full, -5, -1},          // no length
    };
    for (const auto& c : cases) {
        const std::optional<SensorImage> image = SensorImage::Parse(c.data, c.length);
        ASSERT_EQ(image.has_value(), c.samples >= 0) << c.length;
        if (!image)
            continue;
        EXPECT_EQ(image->WhiteBalance(), 200);
        EXPECT_EQ(image->OutOfPaperLevel(), 30);
        EXPECT_EQ(image->SampleCount(), c.samples);
        if (c.samples > 0) {
            EXPECT_EQ(image->Sample(0), 4);
            EXPECT_EQ(image->Sample(c.samples - 1), uint8_t(c.samples + 3));
        }
    }
    EXPECT_EQ(SensorImage::kFullLength - SensorImage::kHeaderLength, 37 * SensorImage::kSamplesPerMm);
}

TEST(CalibrationDataTest, AParameterBlockNeedsSixtyThreeParametersAndIsReadByNumber)
{
    EXPECT_FALSE(CalibrationParameters::FromReply(ParameterReply(62)));
    EXPECT_FALSE(CalibrationParameters::FromReply(QByteArray(1, '\0')));
    EXPECT_FALSE(CalibrationParameters::FromReply({}));
    EXPECT_EQ(CalibrationParameters::DeclaredLength(QByteArray(1, '\x01')), std::nullopt);
    EXPECT_EQ(CalibrationParameters::DeclaredLength(ParameterReply(300)), 300);

    const auto parameters = CalibrationParameters::FromReply(ParameterReply(63, {{1, 11}, {35, 255}, {63, 7}}));
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->Count(), 63);
    EXPECT_EQ(parameters->Value(1), 11);
    EXPECT_EQ(parameters->Value(35), 255);
    EXPECT_EQ(parameters->Value(63), 7);
    for (const int32_t outside : {0, 64, -1, 1000})
        EXPECT_EQ(parameters->Value(outside), 0) << outside;
    auto copy = *parameters;
    copy.SetValue(64, 9);
    copy.SetValue(0, 9);
    copy.SetValue(58, 9);
    EXPECT_EQ(copy.Count(), 63);
    EXPECT_EQ(copy.Value(58), 9);
}

TEST(CalibrationDataTest, OnlyListedParametersThatChangedAreMarked)
{
    const auto before = *CalibrationParameters::FromReply(ParameterReply(70, {{35, 0}, {52, 3}, {62, 1}}));
    const auto after = *CalibrationParameters::FromReply(ParameterReply(70, {{35, 1}, {52, 4}, {62, 2}}));
    EXPECT_EQ(CalibrationParameterList::Changed(before, after, false), QList<int32_t>({35}));
    EXPECT_EQ(CalibrationParameterList::Changed(before, after, true), QList<int32_t>({35, 62}));

    QList<int32_t> numbers;
    for (const CalibrationParameterRow& row : CalibrationParameterList::Rows(true))
        numbers.append(row.number);
    EXPECT_EQ(numbers, QList<int32_t>({35, 36, 37, 38, 39, 40, 51, 57, 58, 61, 62, 63}));
    EXPECT_EQ(CalibrationParameterList::Rows(false).size(), 9);
    EXPECT_EQ(CalibrationParameterList::Rows(true).at(6).name, QStringLiteral("Blackmark Level"));
}

TEST(CalibrationDataTest, TheFirmwareTagsGiveTheTypeTheFirmwareAgeAndTheSensorGroup)
{
    const struct {
        const char* tags;
        const char* type;
        bool atLeast353;
        bool sensorGroup;
    } cases[] = {
        {"tagMODEL:MRX 4830;tagFWVERSION:2.10;tagVERSION:353;", "MRX 4830 (2.10)", true, true},
        {"tagMODEL:Kiosk MRX 48-B;tagVERSION:0352;", "Kiosk MRX 48-B ()", false, true},
        {"tagMODEL:mrx 4830;tagVERSION:400abc;", "mrx 4830 ()", true, false},
        {"tagMODEL:MRX 4700;tagVERSION:999", "MRX 4700 ()", false, false},
        {"tagVERSION:x353;", " ()", false, false},
        {"", " ()", false, false},
    };
    for (const auto& c : cases) {
        const DataCollection::TagFacts facts = DataCollection::FromTags(QString::fromLatin1(c.tags));
        EXPECT_EQ(facts.printerType, QString::fromLatin1(c.type)) << c.tags;
        EXPECT_EQ(facts.firmwareAtLeast353, c.atLeast353) << c.tags;
        EXPECT_EQ(facts.sensorGroup, c.sensorGroup) << c.tags;
    }
}

TEST(CalibrationDataTest, StepScanValuesAreBroughtIntoRangeAndSentHighByteFirst)
{
    const struct {
        const char* typed;
        int32_t steps;
        int32_t delay;
    } cases[] = {
        {"3000", 500, 3000}, {"2500", 2500, 2500}, {"8", 8, 250},
        {"9", 9, 250},       {"0", 8, 250},        {"4001", 500, 4000},
        {"250", 250, 250},   {"100", 100, 250},    {" 1250 us", 1250, 1250},
        {"abc", 8, 250},     {"-7", 8, 250},
    };
    for (const auto& c : cases) {
        const int32_t number = SensorScan::TypedNumber(QString::fromLatin1(c.typed));
        EXPECT_EQ(SensorScan::CorrectedSteps(number), c.steps) << c.typed;
        EXPECT_EQ(SensorScan::CorrectedDelay(number), c.delay) << c.typed;
    }
    EXPECT_EQ(SensorScan::StepScanRequest({0, 1000, 1250}), QByteArray("\x06\x03\xe8\x04\xe2", 5));
    EXPECT_EQ(SensorScan::StepScanRequest({1, 8, 250}), QByteArray("\x07\x00\x08\x00\xfa", 5));
}

TEST(CalibrationDataTest, TheOperationSwitchDependsOnThePrinterTypeIndex)
{
    EXPECT_EQ(PaperModeSwitch::OperationCommand(9, false), QByteArray("\x1b\x10\x01\x00", 4));
    EXPECT_EQ(PaperModeSwitch::OperationCommand(9, true), QByteArray("\x1b\x10\x01\x01", 4));
    EXPECT_EQ(PaperModeSwitch::OperationCommand(7, false), QByteArray("\x1b\x10\x01\x01", 4));
    EXPECT_EQ(PaperModeSwitch::OperationCommand(7, true), QByteArray("\x1b\x10\x01\x00", 4));
    for (const int32_t other : {1, 0, 8, 10})
        EXPECT_EQ(PaperModeSwitch::OperationCommand(other, true), std::nullopt) << other;
}

TEST(CalibrationDataTest, ThePaperModeOptionFollowsTheParameters)
{
    const struct {
        uint8_t bmMode;
        uint8_t documentMode;
        PaperModeSwitch::Option option;
    } cases[] = {{1, 0, PaperModeSwitch::BlackMark},
                 {0, 2, PaperModeSwitch::BlackMark},
                 {0, 1, PaperModeSwitch::PlainPaper},
                 {2, 0, PaperModeSwitch::PlainPaper}};
    for (const auto& c : cases) {
        const CollectedPrinter printer{
            *CalibrationParameters::FromReply(ParameterReply(63, {{35, c.bmMode}, {36, c.documentMode}})),
            {},
            false,
            false};
        EXPECT_EQ(PaperModeSwitch::OptionFor(printer), c.option) << int(c.bmMode) << int(c.documentMode);
    }
}
