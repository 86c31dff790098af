#pragma once
// Reads rows of a caller's 1-bit raster the way the raster converters take
// them: in print order, a fixed number of bytes each, zero past the data.

#include <QByteArray>

#include <cstdint>

class RasterRows {
public:
    // Stride is (Width + PadBits) / 8 with halves to even, as bitmap rows are laid out.
    RasterRows(const QByteArray& Raster, int32_t Width, int32_t Height, uint8_t PadBits, bool TopDown);

    int32_t count() const { return m_height; }
    // Whole bytes that hold a row's dots.
    int32_t rowBytes() const { return m_rowBytes; }
    // The first Length bytes of the row printed Index-th; bytes past the end
    // of the raster read as 0.
    QByteArray row(int32_t Index, int32_t Length) const;
    // Offset in the raster of the row printed Index-th.
    int64_t rowStart(int32_t Index) const;

private:
    const QByteArray& m_raster;
    int32_t m_height;
    int32_t m_rowBytes;
    int64_t m_stride;
    bool m_topDown;
};
