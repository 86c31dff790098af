#include "emulator/EmuConditions.h"
#include "emulator/clsEmulator.h"

#include <gtest/gtest.h>

namespace {

TEST(EmuConditions, ReadsWhatTheEmulatorHolds)
{
    clsEmulator emulator;
    emulator.SetErrorStatus(3, true);
    emulator.SetSensor(clsEmulator::PaperOut);
    emulator.SetErrorStatus(12, true);
    const EmuConditions read = EmuConditions::Read(emulator);
    EXPECT_TRUE(read.Errors.at(3));
    EXPECT_FALSE(read.Errors.at(4));
    EXPECT_EQ(read.OneTime, 12);
    EXPECT_EQ(read.Sensors, clsEmulator::PaperOut);
    EXPECT_EQ(read.HeadTemp, 29);
}

TEST(EmuConditions, ApplyingPutsTheEmulatorInTheChosenCondition)
{
    clsEmulator emulator;
    emulator.SetErrorStatus(11, true);
    emulator.SetErrorStatus(1, true);
    EmuConditions chosen = EmuConditions::Read(emulator);
    chosen.Errors[1] = false;
    chosen.Errors[EmuConditions::OverTemp] = true;
    chosen.OneTime = 0;
    chosen.Sensors = clsEmulator::FeedButton | clsEmulator::HeadLifted;
    chosen.HeadTemp = 30.5;
    chosen.Apply(emulator);
    EXPECT_FALSE(emulator.ErrorStatus(1));
    EXPECT_FALSE(emulator.ErrorStatus(11)) << "no one-time error clears the pending one";
    EXPECT_FALSE(emulator.ErrorStatus(EmuConditions::OverTemp)) << "the temperature, applied last, decides";
    EXPECT_EQ(emulator.SensorStatus(), clsEmulator::FeedButton | clsEmulator::HeadLifted);
    EXPECT_EQ(emulator.HeadTemp(), 30) << "halves go to the even neighbour";

    chosen.OneTime = 16;
    chosen.HeadTemp = 65;
    chosen.Apply(emulator);
    EXPECT_TRUE(emulator.ErrorStatus(16));
    EXPECT_TRUE(emulator.ErrorStatus(EmuConditions::OverTemp));
}

TEST(EmuConditions, TheTemperatureIsTheNumberAtTheStartOfTheText)
{
    const std::pair<const char*, double> cases[] = {
        {"70", 70}, {"70 C", 70}, {" -21", -21}, {"abc", 0}, {"", 0}, {"64.5x", 64.5}, {"+3", 3}, {"9e9", 9},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(EmuConditions::LeadingNumber(QString::fromLatin1(text)), value) << text;
}

} // namespace
