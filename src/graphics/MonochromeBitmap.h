#pragma once
// Reads monochrome bitmap files into the 1-bit raster that every graphics
// encoder takes, trusting no size, offset or count the file states.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// The picture as the encoders take it: a set bit is a printed dot, rows keep
// the file's 32-bit alignment and order, and the padding bits are 0.
struct MonochromeBitmap {
    // stride × (height + 1) bytes: the rows in file order, then one spare
    // row of zeros that the printers' formats count as part of the picture.
    QByteArray raster;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t padBits = 0;
    // The file stored its top row first.
    bool topDown = false;

    int32_t stride() const { return (width + padBits) / 8; }
    // Bytes of a row that hold dots.
    int32_t rowBytes() const { return (width + 7) / 8; }
    // Raster row of the picture row Y counted from the top.
    int32_t rasterRow(int32_t Y) const { return topDown ? Y : height - 1 - Y; }
    // The row bytes of the picture row Y counted from the top.
    QByteArray pictureRow(int32_t Y) const;
    // The row bytes of a raster row, the spare one included.
    QByteArray rasterRowBytes(int32_t Row) const;
};

enum class BitmapFault {
    None,
    Signature, // not "BM", or a header that contradicts itself
    BitDepth,  // not one bit per pixel
    Size       // no pixels, or more than the converters take
};

// The largest raster (in bytes) that a file may ask for.
constexpr int64_t kMaxBitmapRaster = 64 * 1024 * 1024;

// Checks the signature and the bit depth only.
[[nodiscard]] BitmapFault CheckBitmapHeader(QByteArrayView File);

// Reads the whole file into Bitmap; on a fault Bitmap is left unchanged.
// Palette at 14 + the info header's size, pixels at the stated pixel offset,
// uncompressed only. Padding missing from the last row reads as 0; a file
// that lacks any dots is refused.
[[nodiscard]] BitmapFault ReadMonochromeBitmap(QByteArrayView File, MonochromeBitmap& Bitmap);
