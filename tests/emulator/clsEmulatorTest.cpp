#include "EmuRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(clsEmulator, CreationDefaults)
{
    clsEmulator emulator;
    EXPECT_EQ(emulator.MaxRAM(), 111847);
    EXPECT_EQ(emulator.MaxFont(), 130944);
    EXPECT_EQ(emulator.MaxLogo(), 130816);
    EXPECT_EQ(emulator.SensedWidth(), 72);
    EXPECT_EQ(emulator.SensorStatus(), 0);
    EXPECT_EQ(emulator.HeadTemp(), 29);
    EXPECT_EQ(emulator.ImageBufferWidth(), 80);
    EXPECT_EQ(emulator.HeadToCutter(), 72);
    EXPECT_EQ(emulator.CutterToPresenter(), 560);
    EXPECT_EQ(emulator.HardwareTag(), "tagMODEL:MRX 4730;HWT:558201D;PCA:558201-H;");
    EXPECT_FALSE(emulator.ActiveReplyReporting());
    EXPECT_TRUE(emulator.SendProgress());
    EXPECT_EQ(emulator.Parameter(130), 38);
    EXPECT_EQ(emulator.Parameter(37) * 256 + emulator.Parameter(38), 600);
    EXPECT_EQ(clsEmulator::FeedStepsPerMM(), 8);
    EXPECT_EQ(clsEmulator::PrintHeadDotsPerMM(), 8);
    EXPECT_EQ(emulator.DataLengthInQueue(), 0);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(emulator.bolLEDStatus());
}

struct PropertyCase {
    const char* name;
    std::function<void(clsEmulator&, int32_t)> set;
    std::function<int32_t(const clsEmulator&)> get;
    QList<std::pair<int32_t, int32_t>> writesAndReads; // value written, value read back
};

TEST(clsEmulator, PropertiesIgnoreOutOfRangeValues)
{
    const QList<PropertyCase> cases = {
        {"MaxRAM",
         &clsEmulator::SetMaxRAM,
         &clsEmulator::MaxRAM,
         {{32767, 111847}, {32768, 32768}, {-1, 111847}, {1024577, 111847}, {1024576, 1024576}}},
        {"MaxFont", &clsEmulator::SetMaxFont, &clsEmulator::MaxFont, {{40000, 40000}, {-1, 130944}, {0, 130944}}},
        {"MaxLogo", &clsEmulator::SetMaxLogo, &clsEmulator::MaxLogo, {{40000, 40000}, {-1, 130816}, {5, 130816}}},
        {"SensedWidth", &clsEmulator::SetSensedWidth, &clsEmulator::SensedWidth, {{54, 54}, {60, 54}, {-1, 72}}},
        {"HeadTemp", &clsEmulator::SetHeadTemp, &clsEmulator::HeadTemp, {{-21, -21}, {88, 88}, {90, 88}, {-22, 88}}},
        {"ImageBufferWidth",
         &clsEmulator::SetImageBufferWidth,
         &clsEmulator::ImageBufferWidth,
         {{72, 72}, {0, 72}, {5000, 72}}},
        {"HeadToCutter", &clsEmulator::SetHeadToCutter, &clsEmulator::HeadToCutter, {{100, 100}, {-1, 100}}},
    };
    for (const PropertyCase& c : cases) {
        clsEmulator emulator;
        for (const auto& [written, read] : c.writesAndReads) {
            c.set(emulator, written);
            EXPECT_EQ(c.get(emulator), read) << c.name << " after writing " << written;
        }
    }
}

TEST(clsEmulator, SensedWidthSetsTheMediaGuideSensors)
{
    clsEmulator emulator;
    emulator.SetSensedWidth(54);
    EXPECT_EQ(emulator.SensorStatus(), 2);
    emulator.SetSensedWidth(72);
    EXPECT_EQ(emulator.SensorStatus(), 3);
    emulator.SetSensedWidth(60);
    EXPECT_EQ(emulator.SensorStatus(), 3);
    emulator.SetSensor(clsEmulator::PaperLow | clsEmulator::FeedButton);
    emulator.ClearSensor(clsEmulator::WideMediaGuide);
    EXPECT_EQ(emulator.SensorStatus(), 2 | 4 | 512);
}

TEST(clsEmulator, HeadTemperatureRaisesAndClearsOverTemp)
{
    clsEmulator emulator;
    emulator.SetHeadTemp(65);
    EXPECT_TRUE(emulator.ErrorStatus(6));
    emulator.SetHeadTemp(64);
    EXPECT_FALSE(emulator.ErrorStatus(6));
    emulator.SetHeadTemp(65);
    emulator.SetHeadTemp(90);
    EXPECT_TRUE(emulator.ErrorStatus(6));
}

TEST(clsEmulator, HardwareTagEmptyMeansDefault)
{
    clsEmulator emulator;
    emulator.SetHardwareTag("tagMODEL:X;");
    EXPECT_EQ(emulator.HardwareTag(), "tagMODEL:X;");
    emulator.SetHardwareTag(QString());
    EXPECT_EQ(emulator.HardwareTag(), clsEmulator::DefaultHardwareTag());
}

TEST(clsEmulator, ErrorFlagsAndOneTimeErrors)
{
    clsEmulator emulator;
    emulator.SetErrorStatus(12, true);
    emulator.SetErrorStatus(11, true);
    EXPECT_TRUE(emulator.ErrorStatus(11));
    EXPECT_FALSE(emulator.ErrorStatus(12));
    emulator.SetErrorStatus(12, false);
    EXPECT_TRUE(emulator.ErrorStatus(11));
    emulator.SetErrorStatus(11, false);
    EXPECT_FALSE(emulator.ErrorStatus(11));

    emulator.SetErrorStatus(3, true);
    emulator.SetErrorStatus(17, true);
    EXPECT_TRUE(emulator.ErrorStatus(3));
    EXPECT_TRUE(emulator.ErrorStatus(17));
    emulator.SetErrorStatus(18, true);
    emulator.SetErrorStatus(0, true);
    EXPECT_FALSE(emulator.ErrorStatus(18));
    EXPECT_FALSE(emulator.ErrorStatus(0));
    emulator.SetErrorStatus(3, false);
    EXPECT_FALSE(emulator.ErrorStatus(3));
}

// Polls the LED n times; the result holds the polls (from 1) on which it was lit.
QList<int> LitPolls(clsEmulator& emulator, int n)
{
    QList<int> lit;
    for (int poll = 1; poll <= n; ++poll)
        if (emulator.bolLEDStatus())
            lit.append(poll);
    return lit;
}

QList<int> Range(int from, int to)
{
    QList<int> polls;
    for (int i = from; i <= to; ++i)
        polls.append(i);
    return polls;
}

TEST(clsEmulator, LedBlinksTheErrorCodeWhileTheFeedButtonIsHeld)
{
    clsEmulator emulator;
    emulator.SetErrorStatus(3, true);
    emulator.SetSensor(clsEmulator::FeedButton);
    // Three flashes of ten polls, a dark pause, and again.
    const QList<int> expected =
        Range(10, 19) + Range(30, 39) + Range(50, 59) + Range(100, 109) + Range(120, 129) + Range(140, 149);
    EXPECT_EQ(LitPolls(emulator, 180), expected);
}

TEST(clsEmulator, LedFlashesFastOnAnErrorAndStaysLitOtherwise)
{
    clsEmulator emulator;
    emulator.SetErrorStatus(3, true);
    EXPECT_EQ(LitPolls(emulator, 20), Range(1, 4) + Range(9, 12) + Range(17, 20));

    clsEmulator onlySeventeen;
    onlySeventeen.SetErrorStatus(17, true);
    EXPECT_EQ(LitPolls(onlySeventeen, 20), Range(1, 20));

    clsEmulator paperLow;
    paperLow.SetParameter(52, 1);
    paperLow.SetSensor(clsEmulator::PaperLow);
    EXPECT_EQ(LitPolls(paperLow, 100), Range(10, 19) + Range(30, 39) + Range(80, 89) + Range(100, 100));
}

TEST(clsEmulator, RepliesAreReadInPartsAndHardResetEmptiesThem)
{
    clsEmulator emulator;
    EmuRecorder recorder(emulator);
    EXPECT_TRUE(emulator.ReadFromEmulator(-1).isEmpty());
    EXPECT_TRUE(emulator.ReadFromEmulator(0).isEmpty());
    emulator.HardReset();
    EXPECT_TRUE(recorder.dataReady.isEmpty());
    emulator.SetActiveReplyReporting(true);
    emulator.HardReset();
    EXPECT_EQ(recorder.dataReady, QList<int32_t>{0});
}

TEST(clsEmulator, AbortCurrentPageDropsAPartialCommand)
{
    clsEmulator emulator;
    EmuRecorder recorder(emulator);
    emulator.RecieveByteData(QByteArray("\x1B"));
    emulator.AbortCurrentPage();
    recorder.Clear();
    emulator.RecieveByteData(QByteArray("z\x1E"));
    ASSERT_EQ(recorder.printouts.size(), 1);
    EXPECT_EQ(recorder.printouts[0].buffer, "z\x1E");
    EXPECT_EQ(recorder.items[0].text, "The first 72 pixel lines of this page are part of a previous cut operation.");
}

} // namespace
