#pragma once
// Commands of the printer language as the host sends them, for emulator tests.

#include <QByteArray>
#include <QList>

#include <cstdint>

// A 16-bit operand, high byte first.
inline QByteArray Word(int32_t value) { return QByteArray(1, char(value >> 8)) + char(value & 0xFF); }

inline QByteArray Int32Le(int32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// A one-bit bitmap file; rows are given top first and stored bottom first.
// The file declares `extraBytes` of pixel data beyond its rows, which the
// printer takes with it.
inline QByteArray Bitmap(int32_t width, const QList<QByteArray>& topRows, bool blackIsZero, int bits = 1,
                         qsizetype extraBytes = 0)
{
    const int32_t stride = (width + 31) / 32 * 4;
    QByteArray pixels;
    for (qsizetype r = topRows.size() - 1; r >= 0; --r)
        pixels += topRows[r].leftJustified(stride, '\0');
    pixels += QByteArray(extraBytes, '\0');
    QByteArray header = "BM" + Int32Le(int32_t(62 + pixels.size())) + Int32Le(0) + Int32Le(62) + Int32Le(40) +
                        Int32Le(width) + Int32Le(int32_t(topRows.size())) + QByteArray("\x01\x00", 2) + char(bits) +
                        '\0' + Int32Le(0) + Int32Le(int32_t(pixels.size())) + Int32Le(2835) + Int32Le(2835) +
                        Int32Le(2) + Int32Le(0);
    const QByteArray black("\0\0\0\0", 4);
    const QByteArray white("\xFF\xFF\xFF\0", 4);
    return header + (blackIsZero ? black + white : white + black) + pixels;
}

inline QByteArray PrintBitmap(int32_t x, int32_t y, const QByteArray& file)
{
    return "\x1B"
           "b" +
           QByteArray(1, '\0') + Word(x) + Word(y) + file;
}

inline QByteArray PrintLogo(uint8_t slot, int32_t x, int32_t y)
{
    return "\x1Bg" + QByteArray(1, char(slot)) + Word(x) + Word(y);
}

inline QByteArray Ruler(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t pattern)
{
    return "\x1Br" + Word(x1) + Word(y1) + Word(x2) + Word(y2) + char(pattern);
}
