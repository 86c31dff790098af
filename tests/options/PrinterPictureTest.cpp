// The printer profile's picture: the pixel layouts it reads, and headers and
// data that must give no picture instead of reading past the data.

#include "options/PrinterPicture.h"

#include "documents/ByteFields.h"
#include "documents/clsBytCompressor.h"

#include "support/CoreFixture.h"

#include <limits>

namespace {

using Outcome = PrinterPicture::Outcome;

QByteArray Header(int32_t width, int32_t height, uint16_t bits, int32_t compression = 0)
{
    QByteArray header;
    ByteFields::AppendInt32(header, 40);
    ByteFields::AppendInt32(header, width);
    ByteFields::AppendInt32(header, height);
    ByteFields::AppendUInt16(header, 1);
    ByteFields::AppendUInt16(header, bits);
    ByteFields::AppendInt32(header, compression);
    header.append(20, '\0');
    return header;
}

class PrinterPictureTest : public CoreFixture {};

TEST_F(PrinterPictureTest, ReadsEachBitDepthWithItsRowOrderAndPadding)
{
    constexpr uint32_t W = 0xFFFFFFFF, K = 0xFF000000;
    const struct {
        const char* what;
        QByteArray header;
        QByteArray data;
        QList<uint32_t> pixels; // top row first
    } cases[] = {
        // Bottom row first; each 3-dot row padded to 4 bytes.
        {"1 bit, bottom-up",
         Header(3, 2, 1),
         QByteArray::fromHex("a0000000"
                             "40000000"),
         {K, W, K, W, K, W}},
        {"1 bit, top-down",
         Header(3, -2, 1),
         QByteArray::fromHex("a0000000"
                             "40000000"),
         {W, K, W, K, W, K}},
        {"4 bits as grey levels", Header(2, 1, 4), QByteArray::fromHex("0f000000"), {K, W}},
        {"8 bits as grey levels", Header(3, 1, 8), QByteArray::fromHex("0080ff00"), {K, 0xFF808080, W}},
        {"16 bits, five per colour", Header(2, 1, 16), QByteArray::fromHex("007c1f00"), {0xFFFF0000, 0xFF0000FF}},
        {"24 bits, blue first, rows padded",
         Header(1, 2, 24),
         QByteArray::fromHex("0000ff00"
                             "ff000000"),
         {0xFF0000FF, 0xFFFF0000}},
        {"32 bits, the fourth byte unused", Header(1, 1, 32), QByteArray::fromHex("112233ff"), {0xFF332211}},
    };
    for (const auto& c : cases) {
        const PrinterPicture picture = PrinterPicture::Decode(c.header, c.data, false);
        ASSERT_EQ(picture.Result(), Outcome::Decoded) << c.what;
        EXPECT_EQ(picture.Width() * picture.Height(), c.pixels.size()) << c.what;
        EXPECT_EQ(picture.Pixels(), c.pixels) << c.what;
    }
}

TEST_F(PrinterPictureTest, CompressedDataAreDecompressedFirst)
{
    int32_t result = 0;
    const QByteArray packed = clsBytCompressor().bytEasyCompress(QByteArray::fromHex("ff000000"), result);
    ASSERT_EQ(result, 0);
    const PrinterPicture picture = PrinterPicture::Decode(Header(1, 1, 8), packed, true);
    ASSERT_EQ(picture.Result(), Outcome::Decoded);
    EXPECT_EQ(picture.Pixels(), QList<uint32_t>{0xFFFFFFFF});
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(PrinterPictureTest, HeightZeroIsNoPicture)
{
    EXPECT_EQ(PrinterPicture::Decode(QByteArray(40, '\0'), QByteArray(), false).Result(), Outcome::NoPicture);
    EXPECT_EQ(PrinterPicture::Decode(Header(5, 0, 7), QByteArray(), false).Result(), Outcome::NoPicture);
}

TEST_F(PrinterPictureTest, HostileHeadersAndShortDataGiveNothingToDraw)
{
    constexpr int32_t Big = PrinterPicture::MaxSide + 1;
    const QByteArray plenty(64 * 1024, '\0');
    const struct {
        const char* what;
        QByteArray header;
        QByteArray data;
        bool compressed;
    } cases[] = {
        {"header cut short", Header(1, 1, 8).left(19), plenty, false},
        {"no bits per pixel", Header(1, 1, 0), plenty, false},
        {"2 bits per pixel", Header(1, 1, 2), plenty, false},
        {"64 bits per pixel", Header(1, 1, 64), plenty, false},
        {"width 0", Header(0, 1, 8), plenty, false},
        {"negative width", Header(-4, 1, 8), plenty, false},
        {"width beyond the limit", Header(Big, 1, 1), plenty, false},
        {"height beyond the limit", Header(1, Big, 1), plenty, false},
        {"the most negative height", Header(1, std::numeric_limits<int32_t>::min(), 1), plenty, false},
        {"the largest width", Header(std::numeric_limits<int32_t>::max(), 1, 32), plenty, false},
        {"run-length rows", Header(1, 1, 8, 1), plenty, false},
        {"bit-field rows", Header(1, 1, 32, 3), plenty, false},
        {"one byte short", Header(3, 2, 24), QByteArray(2 * 12 - 1, '\0'), false},
        {"one row short, top-down", Header(8, -3, 8), QByteArray(2 * 8, '\0'), false},
        {"no data", Header(1, 1, 1), QByteArray(), false},
        {"damaged compressed data", Header(1, 1, 8), QByteArray("4\0garbage", 9), true},
        {"compressed data that expand too little", Header(64, 64, 8), QByteArray(), true},
    };
    for (const auto& c : cases) {
        const PrinterPicture picture = PrinterPicture::Decode(c.header, c.data, c.compressed);
        EXPECT_EQ(picture.Result(), Outcome::Unreadable) << c.what;
        EXPECT_TRUE(picture.Pixels().isEmpty()) << c.what;
    }
}

} // namespace
