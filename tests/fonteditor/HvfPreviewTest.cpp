#include "fonteditor/HvfPreview.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ByteWide 1; "A" (65): width 5, rows 2-3 stored, "B" (66): width 3, one row.
QByteArray SampleFile()
{
    QByteArray bytes(800, '\0');
    bytes[2] = 1;
    bytes[3] = 5;
    bytes[4] = 7;
    bytes.replace(5, 4, "Demo");
    const auto entry = [&bytes](int c, int wide, int ys, int yh) {
        bytes[32 + 3 * c] = char(wide);
        bytes[33 + 3 * c] = char(ys);
        bytes[34 + 3 * c] = char(yh);
    };
    entry(65, 5, 2, 2);
    entry(66, 3, 0, 1);
    entry(67, 0, 0, 4);
    bytes += QByteArray("\x88\x7c\xe0", 3);
    return bytes;
}

} // namespace

TEST(HvfPreviewTest, ACharacterIsDrawnRowByRowWithItsLeadingRowsAndPositions)
{
    const QByteArray bytes = SampleFile();
    const auto header = HvfPreview::ReadHeader(bytes);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->LineTotal(), 7);
    EXPECT_EQ(header->Entries[65].YS, 2);
    const QChar block(0x2588);

    const HvfPreview::CharacterView a = HvfPreview::DrawCharacter(bytes, *header, 65, false);
    EXPECT_EQ(a.Position, 800);
    EXPECT_EQ(a.Lines, (QStringList{QStringLiteral("........X <-Leading 1"), QStringLiteral("........X <-Leading 2"),
                                    block + QStringLiteral("   ") + block + QStringLiteral("...X <-801 - 802"),
                                    QStringLiteral(" ") + QString(4, block) + QStringLiteral("!..X <-802 - 803"),
                                    QStringLiteral("XXXXXXXXX")}));

    const HvfPreview::CharacterView shifted = HvfPreview::DrawCharacter(bytes, *header, 65, true);
    EXPECT_EQ(shifted.Lines.first(), QStringLiteral("........X <-Leading 2"));
    EXPECT_EQ(shifted.Lines.size(), 4);

    // Rows of a character without width are not in the file: "B" follows "A".
    const HvfPreview::CharacterView b = HvfPreview::DrawCharacter(bytes, *header, 66, false);
    EXPECT_EQ(b.Position, 802);
    EXPECT_EQ(b.Lines.first(), QString(3, block) + QStringLiteral(".....X <-803 - 804"));
    EXPECT_EQ(HvfPreview::DrawCharacter(bytes, *header, 67, false).Lines, QStringList{QStringLiteral("XXXXXXXXX")});

    EXPECT_TRUE(HvfPreview::DrawCharacter(bytes.chopped(1), *header, 66, false).Failed);
    EXPECT_FALSE(HvfPreview::ReadHeader(bytes.left(799)));
}

TEST(HvfPreviewTest, ReadingAMissingFileDoesNotCreateIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone.hvf"));
    EXPECT_TRUE(HvfPreview::ReadFile(path).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(HvfPreview::ReadFile(dir.path()).isEmpty());
}
