// Monochrome bitmap files into the 1-bit raster: polarity, padding, row order,
// the information text, and files whose headers lie.

#include "graphics/mdlConversion.h"

#include "BitmapFiles.h"
#include "support/CoreFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <limits>

using namespace graphicstest;

namespace {

Picture Diagonal()
{
    return {16, 3, [](int32_t x, int32_t y) { return x == y * 6 || x == 15; }};
}

class BitmapReaderTest : public CoreFixture {
protected:
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("picture.bmp"))
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    MonochromeBitmap Read(const QByteArray& bytes)
    {
        MonochromeBitmap bitmap;
        EXPECT_TRUE(mdlConversion::ExtractData(Write(bytes), bitmap));
        EXPECT_TRUE(asked.isEmpty());
        return bitmap;
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(BitmapReaderTest, DarkPixelsAreSetBitsWhateverThePaletteOrder)
{
    const MonochromeBitmap standard = Read(BitmapFile(Diagonal(), {false, false}));
    EXPECT_EQ(standard.raster.toHex(' '), QByteArray::fromHex("0009 0000 0201 0000 8001 0000 00000000").toHex(' '))
        << "bottom row first, the spare row behind";
    EXPECT_EQ(Read(BitmapFile(Diagonal(), {false, true})).raster, standard.raster);

    // Two black entries read like the standard palette; two equal light ones are taken as they are.
    QByteArray bothBlack = BitmapFile(Diagonal(), {false, false});
    Put32(bothBlack, 58, 0);
    EXPECT_EQ(Read(bothBlack).raster, standard.raster);
    QByteArray bothGrey = BitmapFile(Diagonal(), {false, true});
    Put32(bothGrey, 54, 0x808080);
    Put32(bothGrey, 58, 0x808080);
    EXPECT_EQ(Read(bothGrey).raster, standard.raster);
}

TEST_F(BitmapReaderTest, PaddingIsClearedAndRowsKeepTheFileOrder)
{
    const Picture full{33, 2, [](int32_t, int32_t y) { return y == 0; }};
    const MonochromeBitmap bitmap = Read(BitmapFile(full, {true, false}));
    EXPECT_TRUE(bitmap.topDown);
    EXPECT_EQ(bitmap.padBits, 31);
    EXPECT_EQ(bitmap.stride(), 8);
    EXPECT_EQ(bitmap.rowBytes(), 5);
    EXPECT_EQ(bitmap.raster.toHex(' '),
              QByteArray::fromHex("FFFFFFFF80000000 0000000000000000 0000000000000000").toHex(' '));
    EXPECT_EQ(bitmap.pictureRow(0), QByteArray::fromHex("FFFFFFFF80"));
    EXPECT_EQ(Read(BitmapFile({64, 1, [](int32_t, int32_t) { return true; }})).padBits, 0);
}

TEST_F(BitmapReaderTest, InformationText)
{
    const struct {
        Picture picture;
        const char* expected;
    } cases[] = {
        {{16, 2, [](int32_t x, int32_t) { return x < 4; }}, "16x2px (25.00% dot coverage - 8/32)"},
        {{3, 1, [](int32_t x, int32_t) { return x == 1; }}, "3x1px (33.33% dot coverage - 1/3)"},
        {{200, 1, [](int32_t x, int32_t) { return x == 1; }}, "200x1px (.50% dot coverage - 1/200)"},
        {{3, 1, [](int32_t, int32_t) { return false; }}, "3x1px (.00% dot coverage - 0/3)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdlConversion::GetImageInformation(Read(BitmapFile(c.picture))), QLatin1String(c.expected));
}

TEST_F(BitmapReaderTest, ALargerInfoHeaderAndAGapBeforeThePixelsAreHonoured)
{
    const QByteArray common = BitmapFile(Diagonal());
    // A 124-byte info header, four palette entries and 6 spare bytes before the pixels.
    QByteArray file = common.left(14) + common.mid(14, 40) + QByteArray(84, '\0') + common.mid(54, 8) +
                      QByteArray::fromHex("FFFFFF00FFFFFF00") + QByteArray(6, '\x55') + common.mid(62);
    Put32(file, 10, 14 + 124 + 16 + 6);
    Put32(file, 14, 124);
    EXPECT_EQ(Read(file).raster, Read(common).raster);
}

TEST_F(BitmapReaderTest, FilesThatLieAreRefusedWithTheirMessage)
{
    const QByteArray good = BitmapFile(Diagonal());
    const auto with32 = [&](qsizetype at, uint32_t value) {
        QByteArray file = good;
        Put32(file, at, value);
        return file;
    };
    const QString notValid = QStringLiteral(" is not a valid monochrome bitmap.");
    const QString notMono = QStringLiteral(" is not a monochrome bitmap. Only monochrome bitmaps are supported.");
    const QString badSize = QStringLiteral(" holds a picture without pixels or too large to convert.");
    const struct {
        const char* name;
        QByteArray file;
        QString message;
    } cases[] = {
        {"empty", QByteArray(), notValid},
        {"one byte", "B", notValid},
        {"wrong signature", "XM" + good.mid(2), notValid},
        {"8-bit", BitmapFile(Diagonal(), {false, false, 8}), notMono},
        {"24-bit", BitmapFile(Diagonal(), {true, false, 24}), notMono},
        {"header cut before the bit count", good.left(20), notMono},
        {"core header", with32(14, 12), notValid},
        {"compressed", with32(30, 1), notValid},
        {"pixels inside the headers", with32(10, 20), notValid},
        {"pixels far past the end", with32(10, 0x7FFFFFFF), notValid},
        {"zero width", with32(18, 0), badSize},
        {"negative width", with32(18, uint32_t(-16)), badSize},
        {"zero height", with32(22, 0), badSize},
        {"lowest height", with32(22, uint32_t(std::numeric_limits<int32_t>::min())), badSize},
        {"taller than the file", with32(22, 100000), notValid},
        {"beyond the raster limit", with32(18, 0x7FFFFFFF), badSize},
        {"missing dots of the last row", good.left(good.size() - 3), notValid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        MonochromeBitmap bitmap;
        bitmap.width = 99;
        const QString path = Write(c.file);
        EXPECT_FALSE(mdlConversion::ExtractData(path, bitmap));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text, QStringLiteral("The file ") + path + c.message);
        EXPECT_EQ(bitmap.width, 99) << "a refused file changes nothing";
    }
    // The last row's missing padding reads as zero.
    asked.clear();
    EXPECT_EQ(Read(good.left(good.size() - 2)).raster, Read(good).raster);
}

TEST_F(BitmapReaderTest, TheQuickCheckLooksAtSignatureAndDepthOnly)
{
    EXPECT_TRUE(mdlConversion::ValidateBMP(Write(BitmapFile(Diagonal()))));
    EXPECT_FALSE(mdlConversion::ValidateBMP(Write(BitmapFile(Diagonal(), {false, false, 24}))));
    const QString missing = folder.filePath(QStringLiteral("missing.bmp"));
    EXPECT_FALSE(mdlConversion::ValidateBMP(missing));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].text.endsWith(QLatin1String("Only monochrome bitmaps are supported.")));
    EXPECT_EQ(asked[1].text, QStringLiteral("The file ") + missing + QStringLiteral(" could not be found."));
}

TEST_F(BitmapReaderTest, AFolderGoesToTheErrorHandler)
{
    MonochromeBitmap bitmap;
    EXPECT_FALSE(mdlConversion::ExtractData(folder.path(), bitmap));
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_EQ(shownRecords.size(), 1);
    EXPECT_TRUE(shownRecords[0].contains(QLatin1String("Conversion:ExtractData")));
}
