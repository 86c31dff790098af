#include "graphics/MonochromeBitmap.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype kFileHeader = 14;
constexpr qsizetype kInfoHeader = 40;
constexpr qsizetype kPaletteEntry = 4;

// A little-endian field; bytes past the end of the file read as 0.
template <typename T> T FieldAt(QByteArrayView file, qsizetype offset)
{
    unsigned char bytes[sizeof(T)] = {};
    if (offset < file.size())
        std::memcpy(bytes, file.data() + offset, size_t(std::min<qsizetype>(sizeof(T), file.size() - offset)));
    return qFromLittleEndian<T>(bytes);
}

uint32_t PaletteValue(QByteArrayView file, qsizetype offset)
{
    // blue, green, red: red weighs most.
    return FieldAt<uint32_t>(file, offset) & 0xFFFFFF;
}

} // namespace

QByteArray MonochromeBitmap::rasterRowBytes(int32_t Row) const
{
    return raster.mid(qsizetype(Row) * stride(), rowBytes());
}

QByteArray MonochromeBitmap::pictureRow(int32_t Y) const { return rasterRowBytes(rasterRow(Y)); }

BitmapFault CheckBitmapHeader(QByteArrayView File)
{
    if (File.size() < 2 || File[0] != 'B' || File[1] != 'M')
        return BitmapFault::Signature;
    return FieldAt<uint16_t>(File, 28) == 1 ? BitmapFault::None : BitmapFault::BitDepth;
}

BitmapFault ReadMonochromeBitmap(QByteArrayView File, MonochromeBitmap& Bitmap)
{
    if (const BitmapFault fault = CheckBitmapHeader(File); fault != BitmapFault::None)
        return fault;
    const int64_t pixelOffset = FieldAt<uint32_t>(File, 10);
    const int64_t infoSize = FieldAt<uint32_t>(File, 14);
    const int64_t paletteOffset = kFileHeader + infoSize;
    if (infoSize < kInfoHeader || FieldAt<uint32_t>(File, 30) != 0 || pixelOffset < paletteOffset + 2 * kPaletteEntry)
        return BitmapFault::Signature;
    const int64_t width = FieldAt<int32_t>(File, 18);
    const int64_t storedHeight = FieldAt<int32_t>(File, 22);
    const int64_t height = std::abs(storedHeight);
    const int64_t stride = (width + 31) / 32 * 4;
    if (width <= 0 || height == 0 || stride * (height + 1) > kMaxBitmapRaster)
        return BitmapFault::Size;
    const int64_t pixels = stride * height;
    const int64_t present = std::clamp<int64_t>(File.size() - pixelOffset, 0, pixels);
    // Writers may leave off the last row's padding; a file missing dots pays
    // for no raster.
    if (pixels - present > stride - (width + 7) / 8)
        return BitmapFault::Signature;

    MonochromeBitmap read;
    read.width = int32_t(width);
    read.height = int32_t(height);
    read.padBits = uint8_t((32 - width % 32) % 32);
    read.topDown = storedHeight < 0;
    read.raster = QByteArray(qsizetype(stride * (height + 1)), '\0');
    char* raster = read.raster.data();
    if (present > 0)
        std::memcpy(raster, File.data() + pixelOffset, size_t(present));
    // Bit 1 must be the dark one: the lighter colour set to 1 means inverting.
    const uint32_t colour0 = PaletteValue(File, paletteOffset);
    const uint32_t colour1 = PaletteValue(File, paletteOffset + kPaletteEntry);
    if (colour1 > colour0 || (colour0 == 0 && colour1 == 0)) {
        for (int64_t i = 0; i < pixels; ++i)
            raster[i] = char(~raster[i]);
    }
    const int32_t padBytes = read.padBits / 8;
    const uint8_t keptBits = uint8_t(0xFF << (read.padBits % 8));
    for (int64_t row = 0; row < height; ++row) {
        char* end = raster + (row + 1) * stride;
        std::memset(end - padBytes, 0, size_t(padBytes));
        end[-padBytes - 1] = char(uint8_t(end[-padBytes - 1]) & keptBits);
    }
    Bitmap = std::move(read);
    return BitmapFault::None;
}
