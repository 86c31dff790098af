// The fixed parameter table of the older kiosk printers, the rules that keep
// its bytes in step, and the files and blocks it travels in.

#include "printer/FixedParameterFiles.h"
#include "printer/FixedParameterTable.h"
#include "status/FixedParameterState.h"

#include <gtest/gtest.h>

using namespace FixedParameterTable;

TEST(FixedParameterTableTest, TheListNamesEveryParameterByItsNumber)
{
    const QStringList old = Entries(false);
    const QStringList newer = Entries(true);
    ASSERT_EQ(old.size(), 41);
    ASSERT_EQ(newer.size(), 46);
    EXPECT_EQ(old.first(), QStringLiteral("001 Printer Width"));
    EXPECT_EQ(old[16], QStringLiteral("017 Tab Position 1"));
    EXPECT_EQ(old[31], QStringLiteral("032 Tab Position 16"));
    EXPECT_EQ(old.last(), QStringLiteral("041 Byte 2, Landscape Page Length"));
    EXPECT_EQ(newer[42], QStringLiteral("043 Byte 1 Beak feed length"));
    EXPECT_EQ(newer[44], QStringLiteral("045 Docs Printed after paper low sensed."));
    EXPECT_EQ(newer.last(), QStringLiteral("046 Holdback if receipt not taken"));
    for (int32_t number = 1; number <= 46; ++number)
        EXPECT_EQ(NumberOf(newer[number - 1]), number);
    EXPECT_EQ(NumberOf(QString()), 0);
    EXPECT_EQ(KindOf(0), Kind::None);
    EXPECT_EQ(KindOf(47), Kind::None);
}

TEST(FixedParameterStateTest, TheLoadStartsFromListDefaultsAndStartingBytes)
{
    const FixedParameterState state;
    struct Case {
        int32_t number;
        uint8_t value;
        int16_t choice;
    };
    for (const Case& c : {Case{1, 80, 80}, Case{5, 0, 0}, Case{6, 96, 96}, Case{33, 1, 1}, Case{36, 1, 1},
                          Case{39, 0, 0}, Case{2, 0, -1}, Case{9, 3, -1}, Case{17, 4, -1}, Case{32, 64, -1},
                          Case{41, 144, -1}, Case{44, 0, -1}, Case{46, 30, -1}, Case{47, 0, -1}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(state.Value(c.number), c.value);
        EXPECT_EQ(state.Choice(c.number), c.choice);
    }
    EXPECT_EQ(state.ListedCount(), 41);
}

TEST(FixedParameterStateTest, ListPicksStoreTheEntrysByteInBothArrays)
{
    FixedParameterState state;
    state.Pick(6, 4);
    EXPECT_EQ(state.Value(6), 19);
    EXPECT_EQ(state.Choice(6), 19);
    EXPECT_EQ(*state.ShowListParameter(6), 4);
    state.Pick(0, 1);
    state.Pick(6, 99);
    EXPECT_EQ(state.Value(6), 19) << "a pick without a parameter or an entry stores nothing";

    FixedParameterTable::Bytes values = state.bytCurrentValues();
    FixedParameterState::Choices choices = state.intNewValues();
    choices[1] = 77;
    state.Replace(values, choices);
    EXPECT_EQ(*state.ShowListParameter(1), 0) << "a choice the list lacks shows the first entry";
    EXPECT_EQ(state.Value(1), 60);
    EXPECT_EQ(state.Choice(1), 60);
    EXPECT_FALSE(state.ShowListParameter(10));

    state.SetOneDefault(6);
    EXPECT_EQ(state.Value(6), 96);
    EXPECT_EQ(state.Choice(6), 96);
}

TEST(FixedParameterStateTest, BitBoxesOnlyReachTheParametersBits)
{
    FixedParameterState state;
    state.SetBits(2, 0xC8 | 0x07);
    EXPECT_EQ(state.Value(2), 0xC8);
    state.SetBits(3, 0x04);
    EXPECT_EQ(state.Value(3), 4);
    state.SetBits(9, 0x0D);
    EXPECT_EQ(state.Value(9), 5);
    state.SetBits(10, 0xFF);
    EXPECT_EQ(state.Value(10), 128);
    EXPECT_EQ(BitCaption(9, 0, true), QStringLiteral("XON/XOFF"));
    EXPECT_EQ(BitCaption(9, 1, false), QStringLiteral("Silent"));
    EXPECT_EQ(BitCaption(9, 2, true), QStringLiteral("Presenter Wait"));
    EXPECT_EQ(BitCaption(2, 6, false), QStringLiteral("Double Width"));
    EXPECT_EQ(BitCaption(3, 1, true), QStringLiteral("Character Set"));
    EXPECT_FALSE(BitShown(2, 2));
    EXPECT_TRUE(BitShown(2, 3));
    EXPECT_FALSE(BitShown(9, 3));
}

TEST(FixedParameterStateTest, TypedValuesAreHeldToTheirRanges)
{
    struct Case {
        int32_t number;
        const char* text;
        std::optional<QString> message;
        uint8_t stored;
    };
    const Case cases[] = {
        {10, "24", QStringLiteral("Invalid value. Values range from 25 to 160."), 128},
        {10, "161", QStringLiteral("Invalid value. Values range from 25 to 160."), 128},
        {10, "160", std::nullopt, 160},
        {11, "14", QStringLiteral("Invalid value. Values range from 15 to 127."), 24},
        {11, "127", std::nullopt, 127},
        {12, "16", QStringLiteral("Invalid value. Values range from 1 to 15."), 5},
        {12, "", QStringLiteral("Invalid value. Values range from 1 to 15."), 5},
        {12, "ab", QStringLiteral("Invalid value. Values range from 1 to 15."), 5},
        {12, "2.5", std::nullopt, 2},
        {12, "3.5", std::nullopt, 4},
        {17, "8", QStringLiteral("Invalid value. Values range from 1 to 7."), 4},
        {17, "7", std::nullopt, 7},
        {32, "60", QStringLiteral("Invalid value. Values range from 61 to 255."), 64},
        {20, "0", QStringLiteral("Invalid value. Values range from 1 to 255."), 16},
        {4, "5", QStringLiteral("This parameter is not used and must be set to 0."), 0},
        {7, "7", QStringLiteral("The Data Bits parameter must be set to 8."), 8},
        {7, "8", std::nullopt, 8},
        {2, "255", std::nullopt, 248},
        {9, "5", std::nullopt, 5},
        {9, "256", QStringLiteral("Invalid value. Values range from 0 to 255."), 3},
        {16, "12", std::nullopt, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " for " + std::to_string(c.number));
        FixedParameterState state;
        if (c.number == 32) {
            state.Type(31, QStringLiteral("60"));
        }
        EXPECT_EQ(state.Type(c.number, QString::fromLatin1(c.text)), c.message);
        EXPECT_EQ(state.Value(c.number), c.stored);
    }
}

TEST(FixedParameterStateTest, SetOneDefaultWritesItsOwnColumn)
{
    FixedParameterState state;
    (void)state.Type(12, QStringLiteral("9"));
    (void)state.Type(9, QStringLiteral("7"));
    state.SetOneDefault(12);
    state.SetOneDefault(9);
    state.SetOneDefault(44);
    EXPECT_EQ(state.Value(12), 5);
    EXPECT_EQ(state.Value(11), 24);
    EXPECT_EQ(state.Value(9), 2);
    EXPECT_EQ(state.Value(44), 248);
}

TEST(FixedParameterFilesTest, TheSettingsFileRoundTripsByteForByte)
{
    FixedParameterState state;
    FixedParameterTable::Bytes values = state.bytCurrentValues();
    FixedParameterState::Choices choices = state.intNewValues();
    for (int32_t number = 1; number <= 256; ++number)
        values[size_t(number)] = uint8_t(number * 7);
    choices[200] = 254;
    const QString name = QStringLiteral("K\u00e9osk 6800");
    const QByteArray file = FixedParameterFiles::SettingsFile(name, values, choices);
    ASSERT_EQ(file.size(), 10 + 2 + 512);
    EXPECT_EQ(file.left(12), QByteArray("K\xe9"
                                        "osk 6800\r\n"));
    EXPECT_EQ(file.mid(12, 2), QByteArray("\x07\x51", 2)) << "80 chosen: stored as 81";
    EXPECT_EQ(file.mid(12 + 2 * 9 + 1, 1), QByteArray(1, '\0')) << "no choice: stored as 0";

    FixedParameterTable::Bytes readValues{};
    FixedParameterState::Choices readChoices{};
    ASSERT_EQ(FixedParameterFiles::ReadSettingsFile(file, name, readValues, readChoices),
              FixedParameterFiles::ReadResult::Read);
    EXPECT_EQ(readValues, values);
    EXPECT_EQ(readChoices[10], -1);
    EXPECT_EQ(readChoices[200], 254);
    EXPECT_EQ(FixedParameterFiles::SettingsFile(name, readValues, readChoices), file);

    choices[3] = 255;
    EXPECT_EQ(FixedParameterFiles::SettingsFile(name, values, choices).at(12 + 2 * 2 + 1), '\0')
        << "a choice of 255 cannot be carried and is kept as none";
}

TEST(FixedParameterFilesTest, AFileThatIsNotWholeOrNotOursChangesNothing)
{
    const FixedParameterState state;
    const QByteArray file =
        FixedParameterFiles::SettingsFile(QStringLiteral("K6800"), state.bytCurrentValues(), state.intNewValues());
    struct Case {
        QByteArray bytes;
        const char* name;
        FixedParameterFiles::ReadResult result;
    };
    using R = FixedParameterFiles::ReadResult;
    for (const Case& c : {Case{file, "k6800", R::OtherPrinter}, Case{file.left(400), "K6800", R::Damaged},
                          Case{file + 'x', "K6800", R::Damaged}, Case{QByteArray("K6800"), "K6800", R::OtherPrinter},
                          Case{QByteArray(), "", R::OtherPrinter}, Case{QByteArray("\r\n"), "", R::Damaged}}) {
        FixedParameterTable::Bytes values{};
        values[1] = 9;
        FixedParameterState::Choices choices{};
        EXPECT_EQ(FixedParameterFiles::ReadSettingsFile(c.bytes, QString::fromLatin1(c.name), values, choices),
                  c.result);
        EXPECT_EQ(values[1], 9);
    }
}

TEST(FixedParameterFilesTest, BlocksCarryTheListedBytesInListOrder)
{
    FixedParameterState state;
    const QByteArray old = FixedParameterFiles::ParameterBlock(state.bytCurrentValues(), 41, false);
    ASSERT_EQ(old.size(), 44);
    EXPECT_EQ(old.left(4), QByteArray("\x1b&\x02\x50", 4));
    EXPECT_EQ(uint8_t(old.back()), 144);
    const QByteArray newer = FixedParameterFiles::ParameterBlock(state.bytCurrentValues(), 46, true);
    ASSERT_EQ(newer.size(), 49);
    EXPECT_EQ(newer.left(3), QByteArray("\x1b&\x07", 3));
    EXPECT_EQ(newer.right(5), QByteArray("\x28\x00\x00\x0a\x1e", 5));
    const QString command = FixedParameterFiles::ScriptCommand(state.bytCurrentValues(), 41);
    EXPECT_TRUE(command.startsWith(QStringLiteral("<ESC>&<2><80><0><0><0><0><96><8>")));
    EXPECT_EQ(command.count(QLatin1Char('<')), 43);

    // Every form the port list and the Port Setup page store.
    for (const char* port : {"LPT1", "LPT1:", "LPT1: (/dev/lp0)"})
        EXPECT_EQ(FixedParameterFiles::BatchLine(QString::fromLatin1(port)), QByteArray("copy /B data.dat LPT1:"))
            << port;
    EXPECT_EQ(FixedParameterFiles::BatchLine(QStringLiteral("COM12: (FT232R USB UART)")),
              QByteArray("copy /B data.dat COM12:"));
    for (const char* port : {"COM1 & del x", "COM1: & del x", "COM1: (a)\r\ndel x", "COM1:(a)", "TCP/IP:1.2.3.4:9100",
                             "", "com1", "USB001", "/dev/ttyS0"})
        EXPECT_TRUE(FixedParameterFiles::BatchLine(QString::fromLatin1(port)).isEmpty()) << port;
}
