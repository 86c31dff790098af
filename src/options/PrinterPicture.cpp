#include "options/PrinterPicture.h"

#include "documents/ByteFields.h"
#include "documents/clsBytCompressor.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr uint32_t kUncompressedRows = 0; // BI_RGB
constexpr std::array<uint16_t, 6> kBitDepths{1, 4, 8, 16, 24, 32};

uint32_t Opaque(uint32_t red, uint32_t green, uint32_t blue) { return 0xFF000000u | red << 16 | green << 8 | blue; }

// No colour table comes with the header, so indexed pixels are read as grey
// levels from black (0) to white (the highest index).
uint32_t IndexedPixel(const uint8_t* row, int32_t x, uint16_t bits)
{
    const int64_t bit = int64_t(x) * bits;
    const uint32_t byte = row[bit / 8];
    const uint32_t highest = (1u << bits) - 1;
    const uint32_t index = (byte >> (8 - bits - bit % 8)) & highest;
    const uint32_t level = index * 255 / highest;
    return Opaque(level, level, level);
}

// Five bits each of red, green and blue, the top bit unused.
uint32_t Pixel16(const uint8_t* pixel)
{
    const uint32_t word = qFromLittleEndian<uint16_t>(pixel);
    const auto widen = [](uint32_t five) { return five << 3 | five >> 2; };
    return Opaque(widen(word >> 10 & 31), widen(word >> 5 & 31), widen(word & 31));
}

uint32_t PixelAt(const uint8_t* row, int32_t x, uint16_t bits)
{
    switch (bits) {
    case 16:
        return Pixel16(row + qsizetype(x) * 2);
    case 24:
    case 32: {
        const uint8_t* pixel = row + qsizetype(x) * (bits / 8);
        return Opaque(pixel[2], pixel[1], pixel[0]);
    }
    default:
        return IndexedPixel(row, x, bits);
    }
}

} // namespace

PrinterPicture PrinterPicture::Decode(const QByteArray& header, const QByteArray& data, bool compressed)
{
    ByteFields::Reader fields(header);
    fields.Int32(); // header size
    const int32_t width = fields.Int32();
    const int32_t height = fields.Int32();
    fields.UInt16(); // planes
    const uint16_t bits = fields.UInt16();
    const uint32_t compression = fields.UInt32();
    if (fields.Failed())
        return PrinterPicture(Outcome::Unreadable);
    if (height == 0)
        return PrinterPicture(Outcome::NoPicture);
    const int64_t rows = std::llabs(int64_t(height));
    if (width <= 0 || width > MaxSide || rows > MaxSide || compression != kUncompressedRows ||
        std::find(kBitDepths.cbegin(), kBitDepths.cend(), bits) == kBitDepths.cend())
        return PrinterPicture(Outcome::Unreadable);

    QByteArray plain = data;
    if (compressed) {
        int32_t result = 0;
        plain = clsBytCompressor().bytEasyDecompress(data, result);
        if (result != 0)
            return PrinterPicture(Outcome::Unreadable);
    }
    // Rows are padded to whole 32-bit words; a positive height stores the bottom row first.
    const int64_t stride = (int64_t(width) * bits + 31) / 32 * 4;
    if (plain.size() < stride * rows)
        return PrinterPicture(Outcome::Unreadable);

    PrinterPicture picture(Outcome::Decoded);
    picture.m_width = width;
    picture.m_height = int32_t(rows);
    picture.m_pixels.reserve(qsizetype(width) * rows);
    const auto* bytes = reinterpret_cast<const uint8_t*>(plain.constData());
    for (int64_t y = 0; y < rows; ++y) {
        const uint8_t* row = bytes + (height > 0 ? rows - 1 - y : y) * stride;
        for (int32_t x = 0; x < width; ++x)
            picture.m_pixels.append(PixelAt(row, x, bits));
    }
    return picture;
}
