#include "EmuFlashFixture.h"

#include "emulator/EmuParameterTable.h"

namespace {

const QString kUnknown = QStringLiteral("(Unknown)");

QByteArray SmallFont(const QByteArray& name) { return FontDownload(name, 1, 8, {{'A', 8, 0, 8}, {'B', 8, 1, 6}}); }

QByteArray LogoDownload(uint8_t slot, const QByteArray& name, int widthBytes, int height)
{
    QByteArray header(16, '\0');
    header[0] = char(slot);
    header[1] = char(widthBytes);
    header[2] = char(height);
    header.replace(3, name.size(), name);
    return QByteArray("\x1B&\x01", 3) + header + QByteArray(widthBytes * height, char(0xAA));
}

using FlashCommands = EmuFlashFixture;

TEST_F(FlashCommands, AFontIsLoadedIntoTheNextSlotAndSaved)
{
    const uint8_t before = emulator->Flash().FontCount;
    // The name ends at its NUL, and blanks before it go too.
    const QByteArray download = SmallFont(QByteArray("AB  \0xyz", 8));
    EXPECT_EQ(Feed(download), QList<EmuItem>({{"A font named \"AB\" was loaded into position 3.", "<ESC>&<0>", 1,
                                               int32_t(download.size()), 0}}));
    const EmuFont& font = emulator->Flash().Fonts[before];
    EXPECT_EQ(emulator->Flash().FontCount, before + 1);
    EXPECT_EQ(font.Header.mid(5, 27), QByteArray("AB") + QByteArray(25, '\0'));
    EXPECT_EQ(font.Data, QByteArray(8, 'A') + QByteArray(6, 'B') + QByteArray(1, '\0'));
    EXPECT_EQ(font.GlyphOffsets['A'], 0);
    EXPECT_EQ(font.GlyphOffsets['B'], 8);
    EXPECT_EQ(font.GlyphOffsets['C'], 14);
    // The download reached the state file.
    Recreate();
    EXPECT_EQ(emulator->Flash().FontCount, before + 1);
    EXPECT_EQ(emulator->Flash().Fonts[before].Name(), "AB");
}

TEST_F(FlashCommands, FontRefusalsConsumeTheirBytes)
{
    for (int slot = emulator->Flash().FontCount; slot < 8; ++slot)
        Feed(SmallFont("F"));
    ASSERT_EQ(emulator->Flash().FontCount, 8);
    QList<EmuItem> items = Feed(SmallFont("Ninth") + "\x1B&Z");
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].text, "A font named \"Ninth\" was not loaded because there are no more free font slots.");
    EXPECT_EQ(items[0].kind, -1);
    // The bytes after the refused font are a command of their own.
    EXPECT_EQ(items[1].text, "Unknown ESC & 3-byte command: 1B 26 5A");

    Feed("\x1B&C");
    emulator->SetMaxFont(32768);
    items = Feed(FontDownload("Big", 255, 255, {{'A', 8, 0, 200}}));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].text, "A font named \"Big\" was not loaded because the printer is out of font memory.");
    EXPECT_EQ(emulator->Flash().FontCount, 0);
}

TEST_F(FlashCommands, AFontWithoutGlyphRowsTakes801Bytes)
{
    Feed("\x1B&C");
    Feed(FontDownload("Empty", 2, 20, {}));
    ASSERT_EQ(emulator->Flash().FontCount, 1);
    EXPECT_EQ(emulator->Flash().Fonts[0].Data.size(), 1);
    EXPECT_EQ(emulator->Flash().FontMemoryUsed(), 801);
}

TEST_F(FlashCommands, AFontSplitOverDeliveriesIsLoadedOnce)
{
    const QByteArray download = SmallFont("Split");
    emulator->RecieveByteData(download.left(500));
    emulator->RecieveByteData(download.mid(500, 309));
    EXPECT_TRUE(recorder->Texts().filter("font named").isEmpty());
    emulator->RecieveByteData(download.mid(809));
    EXPECT_EQ(recorder->Texts().filter("font named").size(), 1);
    EXPECT_EQ(emulator->Flash().FontCount, 4);
}

TEST_F(FlashCommands, LogotypesGoToTheirSlotOnceAndAreRefusedOtherwise)
{
    EXPECT_EQ(Feed(LogoDownload(3, "First", 2, 3)).first().text,
              "A logotype named \"First\" was loaded into position 3.");
    const QList<EmuItem> refused = Feed(LogoDownload(3, "Second", 1, 1) + "\x1B&Z");
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused[0], EmuItem({"A logotype named \"Second\" was not loaded because its target slot (3) is already "
                                   "occupied.",
                                   "<ESC>&<1>", 1, 20, -1}));
    EXPECT_EQ(emulator->Flash().Logos[3].Name(), "First");
    EXPECT_EQ(emulator->Flash().Logos[3].Data, QByteArray(6, char(0xAA)));
    EXPECT_EQ(Feed(LogoDownload(16, "Nowhere", 1, 1)).first().text,
              "A logotype named \"Nowhere\" was not loaded because its target slot (16) does not exist.");
    EXPECT_EQ(Feed(LogoDownload(4, "Empty", 0, 9)).first().text,
              "A logotype named \"Empty\" was not loaded because it holds no image data.");
    emulator->SetMaxLogo(32768);
    EXPECT_EQ(Feed(LogoDownload(5, "Huge", 255, 255)).first().text,
              "A logotype named \"Huge\" was not loaded because the printer is out of logotype memory.");
    Recreate();
    EXPECT_EQ(emulator->Flash().Logos[3].Name(), "First");
    EXPECT_TRUE(emulator->Flash().Logos[5].IsFree());
}

TEST_F(FlashCommands, EraseCommands)
{
    for (int i = 0; i < 3; ++i)
        Feed(SmallFont("More"));
    ASSERT_EQ(emulator->Flash().FontCount, 6);
    EXPECT_EQ(Feed("\x1B&D"), QList<EmuItem>({{"Fonts 4-7 were erased.", "<ESC>&D", 1, 3, 0}}));
    EXPECT_EQ(emulator->Flash().FontCount, 4);
    EXPECT_EQ(emulator->Flash().Fonts[5].Data.size(), 1);
    Feed("\x1B&C");
    Feed(SmallFont("One") + SmallFont("Two") + SmallFont("Three") + "\x1B&D");
    EXPECT_EQ(emulator->Flash().FontCount, 3);
    EXPECT_EQ(Feed("\x1B&C"), QList<EmuItem>({{"All fonts were erased.", "<ESC>&C", 1, 3, 0}}));
    EXPECT_EQ(emulator->Flash().FontCount, 0);
    EXPECT_EQ(Feed("\x1B&L"), QList<EmuItem>({{"All logotypes were erased.", "<ESC>&L", 1, 3, 0}}));
    EXPECT_TRUE(emulator->Flash().Logos[0].IsFree());
    Recreate();
    EXPECT_EQ(emulator->Flash().FontCount, 0);
    EXPECT_TRUE(emulator->Flash().Logos[0].IsFree());
}

struct ParameterCase {
    const char* name;
    QByteArray input;
    QList<EmuItem> expected;
    QList<std::pair<int, int>> values; // parameter, value afterwards
    bool indexError;
};

TEST_F(FlashCommands, SetParametersWithNormalisationAndTheLock)
{
    const QString n5 = EmuParameterTable::Name(5);
    const QList<ParameterCase> cases = {
        {"one value",
         QByteArray("\x1B&P\x05\x00", 5),
         {{"Set one parameter: 5 " + n5 + " to 0.", "<ESC>&P", 1, 5, 0}},
         {{5, 0}},
         false},
        {"normalised",
         "\x1B&P\x05\x09",
         {{"Set one parameter: 5 " + n5 + " to 9.", "<ESC>&P", 1, 5, 0},
          {"A parameter was normalized because it's value was illegal. (Parm 5 from 9 to 1).", "<ESC>&P", 5, 5, -1}},
         {{5, 1}},
         false},
        {"not implemented",
         "\x1B&P\xC8\x07",
         {{"Set one parameter: 200 to 7. This parameter is not implemented in the firmware.", "<ESC>&P", 1, 5, -1},
          {"A parameter was normalized because it's value was illegal. (Parm 200 from 7 to 0).", "<ESC>&P", 5, 5, -1}},
         {{200, 0}},
         false},
        {"locked",
         "\x1B&P\x35\x01\x1B&P\x0A\x07",
         {{"Set one parameter: 53 " + EmuParameterTable::Name(53) + " to 1.", "<ESC>&P", 1, 5, 0},
          {"An index error was raised because the parameters cannot be set while N53 is 1 (parameter lock).", "<ESC>&P",
           10, 10, -1}},
         {{53, 1}, {10, EmuParameterTable::DefaultValue(10)}},
         true},
        {"unlocked", QByteArray("\x1B&P\x35\x01\x1B&P\x35\x00\x1B&P\x0A\x07", 15), {}, {{53, 0}, {10, 7}}, false},
        {"block to the end",
         QByteArray("\x1B&P\x00\xFA\x0A\x01\x02\x03\x04\x05\x06", 12) + "WXYZ",
         {{"Set many parameters: 10 parameters starting at number 250.", "<ESC>&P<0>", 1, 12, 0},
          {"A parameter was normalized because it's value was illegal. (Parm 250 from 1 to 0).", "<ESC>&P<0>", 7, 7,
           -1}},
         {{250, 0}, {255, 0}},
         false},
        {"empty block",
         QByteArray("\x1B&P\x00\x00\x00", 6),
         {{"Set many parameters: 0 parameters starting at number 0.", "<ESC>&P<0>", 1, 6, 0}},
         {},
         false},
        {"locked block",
         QByteArray("\x1B&P\x35\x01\x1B&P\x00\x0F\x02\x05\x06", 13),
         {{"An index error was raised because a parameter 15 cannot be set while N53 is 1 (parameter lock).", "<ESC>&P",
           12, 12, -1},
          {"An index error was raised because a parameter 16 cannot be set while N53 is 1 (parameter lock).", "<ESC>&P",
           13, 13, -1}},
         {{15, EmuParameterTable::DefaultValue(15)}},
         true},
        // The lock looks at the block's first number only, as the firmware does.
        {"block from the lock",
         QByteArray("\x1B&P\x35\x01\x1B&P\x00\x35\x02\x01\x05", 13),
         {},
         {{53, 1}, {54, 0}},
         false},
    };
    for (const ParameterCase& c : cases) {
        Recreate();
        const QList<EmuItem> items = Feed(c.input);
        for (const EmuItem& item : c.expected)
            EXPECT_TRUE(items.contains(item)) << c.name << ": " << item.text.toStdString();
        for (const auto& [number, value] : c.values)
            EXPECT_EQ(emulator->Parameter(number), value) << c.name << " N" << number;
        EXPECT_EQ(emulator->ErrorStatus(12), c.indexError) << c.name;
    }
}

TEST_F(FlashCommands, BlockValuesBehindN255AreInput)
{
    const QList<EmuItem> items = Feed(QByteArray("\x1B&P\x00\xFA\x0A\x01\x02\x03\x04\x05\x06", 12) + "WXYZ\n");
    EXPECT_TRUE(items.contains(EmuItem{"4 bytes of text committed to the text buffer.", "(Text)", 13, 16, 0}));
}

TEST_F(FlashCommands, UnknownCommandsAreReportedAndTheNextByteIsInput)
{
    EXPECT_EQ(Feed("\x1B&Z"), QList<EmuItem>({{"Unknown ESC & 3-byte command: 1B 26 5A", kUnknown, 1, 3, -1}}));
    EXPECT_EQ(Feed("\x1B&\x07")[0].text, "Unknown ESC & 3-byte command: 1B 26 7");
}

TEST_F(FlashCommands, StoredParametersComeBackAfterARestoreAndHardReset)
{
    Feed("\x1B&P\x0D\x1E");
    EXPECT_EQ(Feed("\x1B&\x04"), QList<EmuItem>({{"Parameters stored to flash", "<ESC>&<4>", 1, 3, 0}}));
    EXPECT_EQ(Feed("\x1B&F"),
              QList<EmuItem>({{"Parameters restored to firmware internal default values.", "<ESC>&F", 1, 3, 0}}));
    EXPECT_EQ(emulator->Parameter(13), EmuParameterTable::DefaultValue(13));
    EXPECT_EQ(emulator->Parameter(130), EmuParameterTable::DefaultValue(130));
    emulator->HardReset();
    EXPECT_EQ(emulator->Parameter(13), 30);
    EXPECT_EQ(emulator->Parameter(130), 38);
}

} // namespace
