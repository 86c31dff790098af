#include "fonteditor/HvfFile.h"
#include "MessageLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>

namespace {

const QString EndOfFile = QStringLiteral("The font failed to load because the end of the file was encountered before "
                                         "the load completed. The partially loaded font will be retained.");
const QString InvalidHeader = QStringLiteral(
    "The font failed to load because of an invalid header. Please check your importing options and try again.");

bool Ink65(int x, int y) { return x < 10 && y >= 3 && y < 20 && (x + y) % 3 == 0; }

// Space with a 4 x 6 box and no dots, "A" with a 10 x 20 box inked in rows
// 3-19 plus one dot right of its box, "B" defined without dots and "C"
// drawn but undefined.
void DrawSample(FontDocument& font)
{
    font.Record.FontNumber = 9;
    font.Record.CharSetNumber = 4;
    font.SetName(QStringLiteral("Receipt"));
    const struct {
        int c, width, height;
        bool defined;
    } boxes[] = {{32, 4, 6, true}, {65, 10, 20, true}, {66, 9, 5, true}, {67, 8, 8, false}};
    for (const auto& box : boxes) {
        font.Width(box.c) = int16_t(box.width);
        font.Height(box.c) = int16_t(box.height);
        font.SetDefined(box.c, box.defined);
    }
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 128; ++x)
            if (Ink65(x, y))
                font.Dot(x, y, 65) = 255;
    font.Dot(12, 5, 65) = 255;
    font.Dot(3, 3, 67) = 255;
}

// The file of DrawSample, packed here row by row from the format's rules.
QByteArray ExpectedSampleFile()
{
    QByteArray file;
    file.append(char(9)).append(char(4)).append(char(2)).append(char(10)).append(char(20));
    file.append(QByteArray("Receipt").leftJustified(27, ' '));
    for (int c = 0; c < 256; ++c) {
        const char entry[3] = {char(c == 32   ? 4
                                    : c == 65 ? 10
                                    : c == 66 ? 9
                                              : 0),
                               char(c == 65 ? 3 : 0),
                               char(c == 32   ? 6
                                    : c == 65 ? 17
                                    : c == 66 ? 1
                                              : 0)};
        file.append(entry, 3);
    }
    file.append(QByteArray(2 * 6, '\0'));
    for (int y = 3; y < 20; ++y) {
        unsigned bits = 0;
        for (int x = 0; x < 16; ++x)
            if (Ink65(x, y) || (x == 12 && y == 5))
                bits |= 0x8000u >> x;
        file.append(char(bits >> 8)).append(char(bits & 0xFF));
    }
    file.append(QByteArray(2, '\0'));
    return file;
}

HvfFile::ExportResult Export(FontDocument& font, const HvfFile::ExportOptions& options = {})
{
    return HvfFile::Encode(font, options, [](int) { return false; });
}

} // namespace

TEST(HvfFileTest, ExportPacksHeaderEntriesAndRowsByTheFormat)
{
    FontDocument font;
    DrawSample(font);
    const HvfFile::ExportResult result = Export(font);
    EXPECT_TRUE(result.Refusal.isEmpty()) << result.Refusal.toStdString();
    const QByteArray expected = ExpectedSampleFile();
    ASSERT_EQ(result.Bytes.size(), 848);
    EXPECT_TRUE(result.Bytes == expected);
    EXPECT_TRUE(result.Log.contains(QStringLiteral("Character:65 BeginY:3 EndY:19 Width:9")));
    EXPECT_TRUE(result.Log.contains(QStringLiteral("ByteWide:2 MaxWide:10 MaxHigh:22")));
}

TEST(HvfFileTest, ImportGivesBackTheExportedFont)
{
    FontDocument font;
    DrawSample(font);
    FontDocument imported;
    ASSERT_EQ(HvfFile::Decode(Export(font).Bytes, imported, false), QString());
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        ASSERT_EQ(imported.IsDefined(c), c == 32 || c == 65 || c == 66);
        if (!imported.IsDefined(c))
            continue;
        EXPECT_EQ(imported.Width(c), font.Width(c));
        for (int y = 0; y < font.Height(c); ++y)
            for (int x = 0; x < font.Width(c); ++x)
                ASSERT_EQ(imported.Dot(x, y, c), font.Dot(x, y, c)) << x << "," << y;
    }
    // Heights come back as the first stored row plus the stored rows.
    EXPECT_EQ(imported.Height(32), 6);
    EXPECT_EQ(imported.Height(65), 20);
    EXPECT_EQ(imported.Height(66), 1);
    EXPECT_EQ(imported.Dot(12, 5, 65), 255);
    EXPECT_EQ(imported.Record.ByteWide, 2);
    EXPECT_EQ(imported.TrimmedName(), QStringLiteral("Receipt"));
}

TEST(HvfFileTest, StartAtZeroStoresEveryCharacterFromItsTopRow)
{
    FontDocument font;
    DrawSample(font);
    const QByteArray bytes = Export(font, {.StartAtZero = true}).Bytes;
    ASSERT_FALSE(bytes.isEmpty());
    for (const auto& [c, height] : {std::pair{32, 6}, {65, 20}, {66, 5}}) {
        EXPECT_EQ(bytes[32 + 3 * c + 1], 0) << c;
        EXPECT_EQ(bytes[32 + 3 * c + 2], height) << c;
    }
}

TEST(HvfFileTest, ExportStopsOnFontsItCannotStore)
{
    const QString blank = QStringLiteral("There is no data in this font to export to HVF. Fonts cannot be blank in HVF "
                                         "format. Please define at least one character and try again.");
    const struct {
        const char* name;
        std::function<void(FontDocument&)> prepare;
        HvfFile::ExportOptions options;
        QString refusal;
    } cases[] = {
        {"nothing defined", [](FontDocument&) {}, {}, blank},
        {"only zero widths",
         [](FontDocument& f) {
             f.SetDefined(65, true);
             f.Width(65) = 0;
             f.Height(65) = 5;
         },
         {},
         blank},
        {"ink below the box",
         [](FontDocument& f) {
             f.SetDefined(65, true);
             f.Width(65) = 8;
             f.Height(65) = 5;
             f.Dot(1, 10, 65) = 255;
         },
         {},
         QStringLiteral("Invalid Bounds on character 65. Please check and export again.")},
        {"box beyond the dots",
         [](FontDocument& f) {
             f.SetDefined(65, true);
             f.Width(65) = 200;
             f.Height(65) = 5;
         },
         {},
         QStringLiteral("Invalid Bounds on character 65. Please check and export again.")},
        {"space box without a space",
         [](FontDocument& f) {
             f.SetDefined(65, true);
             f.Width(65) = 8;
             f.Height(65) = 5;
         },
         {.Unoptimize = true},
         QStringLiteral("The space character is undefined and the 0-31 deoptimize option is enabled. Character 32 must "
                        "be defined to use this option.")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FontDocument font;
        test.prepare(font);
        const HvfFile::ExportResult result = Export(font, test.options);
        EXPECT_TRUE(result.Bytes.isEmpty());
        EXPECT_EQ(result.Refusal, test.refusal);
    }
}

TEST(HvfFileTest, ZeroHeightCharacterIsUndefinedOnlyWhenTheUserAgrees)
{
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        FontDocument font;
        DrawSample(font);
        font.Height(66) = 0;
        std::vector<int> asked;
        const HvfFile::ExportResult result = HvfFile::Encode(font, {}, [&](int c) {
            asked.push_back(c);
            return agree;
        });
        EXPECT_EQ(asked, std::vector<int>{66});
        EXPECT_EQ(result.Bytes.isEmpty(), !agree);
        EXPECT_EQ(font.IsDefined(66), !agree);
        if (agree) {
            EXPECT_EQ(result.Bytes.mid(32 + 3 * 66, 3), QByteArray(3, '\0'));
        }
    }
}

TEST(HvfFileTest, FilesThatLieAboutTheirSizesAreRefused)
{
    FontDocument font;
    DrawSample(font);
    const QByteArray sample = Export(font).Bytes;
    QByteArray wide = sample;
    wide[2] = 17; // 17 bytes a row: the 17th byte of the first row is inked
    wide[32 + 3 * 32 + 2] = 1;
    wide.truncate(800);
    wide.append(QByteArray(16, '\0')).append(char(0x80)).append(QByteArray(17 * 30, '\0'));
    QByteArray tall = sample;
    tall[32 + 3 * 65 + 2] = char(255);
    QByteArray aboveTop = sample;
    aboveTop[800] = char(0x80); // the space's first row, stored from row 0
    const struct {
        const char* name;
        QByteArray bytes;
        bool rowOneIsTop;
        QString refusal;
        bool spaceKept;
    } cases[] = {
        {"whole file", sample, false, QString(), true},
        {"one byte short", sample.chopped(1), false, EndOfFile, true},
        {"entry table cut", sample.left(500), false, EndOfFile, false},
        {"header cut", sample.left(20), false, EndOfFile, false},
        {"more rows than the file holds", tall, false, EndOfFile, true},
        {"dot right of the arrays", wide, false, InvalidHeader, false},
        {"row one above the top", aboveTop, true, InvalidHeader, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FontDocument imported;
        EXPECT_EQ(HvfFile::Decode(test.bytes, imported, test.rowOneIsTop), test.refusal);
        EXPECT_EQ(imported.IsDefined(32), test.spaceKept);
    }
}

TEST(HvfFileTest, StoppedExportKeepsTheOldFileAndImportForgetsThePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("font.hvf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    FontDocument blank;
    EXPECT_FALSE(DeclareModule::ExportHVF(blank, path, {}, [](int) { return false; }).Refusal.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
    file.close();

    FontDocument font;
    DrawSample(font);
    const HvfFile::ExportResult result = DeclareModule::ExportHVF(font, path, {}, [](int) { return false; });
    EXPECT_EQ(result.Log.last(), QStringLiteral("Export Complete."));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == ExpectedSampleFile());

    FontDocument imported;
    imported.FontPath = dir.filePath(QStringLiteral("before.gyf"));
    fonttest::MessageLog messages;
    const std::optional<QByteArray> bytes = DeclareModule::ReadHVFFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(DeclareModule::LoadHVFFile(imported, *bytes, false));
    EXPECT_TRUE(imported.FontPath.isEmpty());
    EXPECT_TRUE(imported.FontChanged);
    EXPECT_TRUE(imported.IsDefined(65));
}

// A file that cannot be read gives no bytes to import: the message says why.
TEST(HvfFileTest, AFileThatCannotBeReadIsNamedWithItsReason)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.hvf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString missing = dir.filePath(QStringLiteral("missing.hvf"));
    const struct {
        QString path;
        QString told;
    } cases[] = {
        {fifo, QStringLiteral("The font file %1 could not be read: it is not a regular file").arg(fifo)},
        {missing, QStringLiteral("The font file %1 could not be read: %2")
                      .arg(missing, QString::fromLocal8Bit(std::strerror(ENOENT)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        fonttest::MessageLog messages;
        EXPECT_FALSE(DeclareModule::ReadHVFFile(c.path));
        EXPECT_EQ(messages.texts, QStringList{c.told});
    }
}
