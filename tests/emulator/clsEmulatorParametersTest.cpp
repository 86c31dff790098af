#include "EmuRecorder.h"

#include <gtest/gtest.h>

namespace {

struct NormalisationCase {
    uint8_t number;
    uint8_t value;
    uint8_t stored;
};

TEST(EmulatorParameters, EveryValueIsNormalisedBeforeItIsStored)
{
    const NormalisationCase cases[] = {
        {1, 100, 96},   {1, 57, 57},    {2, 9, 8},      {2, 7, 7},      {3, 5, 2},   {4, 2, 2},     {5, 9, 1},
        {7, 20, 15},    {8, 0, 1},      {8, 25, 19},    {9, 250, 250},  {10, 5, 3},  {10, 7, 7},    {13, 77, 77},
        {20, 99, 99},   {31, 255, 180}, {31, 10, 38},   {33, 9, 4},     {34, 7, 1},  {36, 4, 1},    {36, 0, 0},
        {45, 99, 30},   {45, 131, 130}, {45, 231, 230}, {45, 215, 215}, {48, 5, 20}, {48, 200, 80}, {48, 0, 0},
        {48, 54, 54},   {49, 3, 1},     {52, 6, 2},     {52, 255, 3},   {53, 2, 1},  {60, 0, 1},    {60, 99, 40},
        {50, 123, 123}, {130, 7, 7},    {6, 9, 0},      {35, 1, 0},     {46, 5, 0},  {200, 1, 0},
    };
    for (const NormalisationCase& c : cases) {
        clsEmulator emulator;
        emulator.SetParameter(c.number, c.value);
        EXPECT_EQ(emulator.Parameter(c.number), c.stored) << "N" << int(c.number) << " = " << int(c.value);
    }
}

struct CouplingCase {
    const char* name;
    QList<std::pair<uint8_t, uint8_t>> before; // parameters set first
    uint8_t number;
    uint8_t value;
    uint8_t n8;
    uint8_t n31;
    QStringList reports;
};

TEST(EmulatorParameters, SpeedsAreCoupled)
{
    const QList<CouplingCase> cases = {
        {"fast print at the default presenter speed", {}, 8, 19, 19, 180, {}},
        {"fast print raises a slow presenter",
         {{8, 10}, {31, 38}},
         8,
         19,
         19,
         60,
         {"Setting the print speed triggered a change to the N31 Presenter speed from 38 to 60."}},
        {"a slow presenter lowers the print speed",
         {},
         31,
         38,
         14,
         38,
         {"Setting the presenter speed triggered a change to the N8 Max print speed from 19 to 14."}},
        {"a stopped presenter never changes the print speed", {{130, 0}}, 31, 0, 19, 0, {}},
    };
    for (const CouplingCase& c : cases) {
        clsEmulator emulator;
        for (const auto& [number, value] : c.before)
            emulator.SetParameter(number, value);
        EmuRecorder recorder(emulator);
        emulator.SetParameter(c.number, c.value);
        EXPECT_EQ(emulator.Parameter(8), c.n8) << c.name;
        EXPECT_EQ(emulator.Parameter(31), c.n31) << c.name;
        EXPECT_EQ(recorder.Texts(), c.reports) << c.name;
        for (const EmuItem& item : recorder.items)
            EXPECT_EQ(item, EmuItem({item.text, "(None)", -1, -1, 3})) << c.name;
    }
}

TEST(EmulatorParameters, WarningsOfPaperWidthBurnTimeAndWarningLevel)
{
    clsEmulator emulator;
    EmuRecorder recorder(emulator);
    emulator.SetParameter(48, 60);
    emulator.SetParameter(7, 3);
    EXPECT_TRUE(recorder.items.isEmpty()); // no page is being printed
    emulator.RecieveByteData("1\n");
    recorder.Clear();
    emulator.SetParameter(48, 60);
    emulator.SetParameter(7, 3);
    emulator.SetParameter(52, 4);
    EXPECT_EQ(
        recorder.items,
        QList<EmuItem>(
            {{"Changing the print width while printing is not recommended. Display may not match "
              "printed output.",
              "N48", -1, -1, -1},
             {"Changing burntime while printing is not recommended. The change may not be synchronized "
              "with its buffer position.",
              "(None)", -1, -1, -1},
             {"Setting N52 larger than 3 is not a guaranteed functionality and may change.", "N52", -1, -1, -1}}));
    EXPECT_EQ(emulator.Parameter(52), 0);
}

TEST(EmulatorParameters, AnInvalidFontRaisesTheIndexError)
{
    clsEmulator emulator;
    EmuRecorder recorder(emulator);
    emulator.SetParameter(14, 3);
    EXPECT_EQ(emulator.Parameter(14), 0);
    EXPECT_TRUE(emulator.ErrorStatus(12));
    EXPECT_EQ(recorder.Texts(), QStringList{"An index error was raised because an invalid font was selected."});
}

TEST(EmulatorParameters, FontAttributesChangeTheCurrentFontState)
{
    clsEmulator emulator;
    emulator.SetParameter(33, 2);
    EmuRecorder recorder(emulator);
    emulator.SetParameter(12, 0x80);
    EXPECT_EQ(recorder.items,
              QList<EmuItem>({{"The current font state changed without direct commands (state 2 from 0 to 128).", "N14",
                               -1, -1, 3},
                              {"A type 2 attribute change was committed to the text buffer.", "(None)", 1, 2, 1}}));
    recorder.Clear();
    emulator.SetParameter(12, 0x80);
    EXPECT_TRUE(recorder.items.isEmpty());
}

TEST(EmulatorParameters, PresenterNotes)
{
    struct Case {
        uint8_t n45;
        QStringList notes;
    };
    const Case cases[] = {
        {0,
         {"Per N45, this page will not be retracted by a timeout.",
          "This page will be ejected if not taken by the time a new page is printed."}},
        {12,
         {"Per N45, this page will be retracted if not taken within 120 seconds.",
          "This page will be ejected if not taken by the time a new page is printed."}},
        {100,
         {"Per N45, this page will not be retracted by a timeout.",
          "This page will be retracted if not taken by the time a new page is printed."}},
        {200,
         {"Per N45, this page will not be retracted. No eject will occur if not taken when a new page is "
          "printed.",
          "No eject or retract will occur if not taken when a new page is printed."}},
        {215,
         {"Per N45, this page will be retracted if not taken within 150 seconds.",
          "No eject or retract will occur if not taken when a new page is printed."}},
    };
    for (const Case& c : cases) {
        clsEmulator emulator;
        emulator.SetParameter(45, c.n45);
        EmuRecorder recorder(emulator);
        emulator.RecieveByteData("\x1E");
        const QStringList texts = recorder.Texts();
        EXPECT_EQ(texts.mid(texts.size() - 2), c.notes) << int(c.n45);
    }
}

TEST(EmulatorParameters, HardResetRestoresDefaultsButKeepsTheHardware)
{
    clsEmulator emulator;
    emulator.SetHeadToCutter(40);
    emulator.SetSensedWidth(54);
    emulator.SetParameter(33, 3);
    emulator.SetParameter(130, 0);
    emulator.SetErrorStatus(3, true);
    emulator.SetErrorStatus(11, true);
    emulator.RecieveByteData("partial\x1B");
    emulator.HardReset();
    EXPECT_EQ(emulator.Parameter(33), 0);
    EXPECT_EQ(emulator.Parameter(130), 38);
    EXPECT_FALSE(emulator.ErrorStatus(3));
    EXPECT_FALSE(emulator.ErrorStatus(11));
    EXPECT_EQ(emulator.HeadToCutter(), 40);
    EXPECT_EQ(emulator.SensedWidth(), 54);
    EmuRecorder recorder(emulator);
    emulator.RecieveByteData("\x1E");
    ASSERT_EQ(recorder.printouts.size(), 1);
    EXPECT_EQ(recorder.printouts[0].buffer, "\x1E");
    EXPECT_TRUE(recorder.Texts().contains(
        "Feed 544 pixel lines to meet the minimum page size of 600 pixel lines (set by N37 and N38)."));
}

} // namespace
