#include "graphics/RasterRows.h"

#include <algorithm>
#include <cstring>

RasterRows::RasterRows(const QByteArray& Raster, int32_t Width, int32_t Height, uint8_t PadBits, bool TopDown)
    : m_raster(Raster),
      m_height(std::max<int32_t>(Height, 0)),
      m_rowBytes(Width > 0 ? int32_t((int64_t(Width) + 7) / 8) : 0),
      m_topDown(TopDown)
{
    const int64_t bits = std::max<int64_t>(int64_t(Width) + PadBits, 0);
    // bits / 8 rounded to the nearest whole number, halves to the even one.
    m_stride = bits / 8 + ((bits % 8 > 4 || (bits % 8 == 4 && (bits / 8) % 2 == 1)) ? 1 : 0);
}

int64_t RasterRows::rowStart(int32_t Index) const
{
    const int32_t stored = m_topDown ? Index : m_height - 1 - Index;
    return int64_t(stored) * m_stride;
}

QByteArray RasterRows::row(int32_t Index, int32_t Length) const
{
    QByteArray bytes(Length, '\0');
    const int64_t start = rowStart(Index);
    const int64_t available = std::clamp<int64_t>(m_raster.size() - start, 0, Length);
    if (available > 0)
        std::memcpy(bytes.data(), m_raster.constData() + start, size_t(available));
    return bytes;
}
