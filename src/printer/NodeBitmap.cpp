#include "printer/NodeBitmap.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace NodeBitmap {

namespace {

constexpr int32_t kFileHeaderSize = 14;
constexpr int32_t kDescriptionSize = 48;
constexpr int32_t kInfoHeaderSize = 40;

const std::array<uint8_t, 256>& ReversalTable()
{
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> reversed{};
        for (int value = 0; value < 256; ++value)
            for (int bit = 0; bit < 8; ++bit)
                if (value & (1 << bit))
                    reversed[value] = uint8_t(reversed[value] | 1 << (7 - bit));
        return reversed;
    }();
    return table;
}

template <typename T> void Append(QByteArray& bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

} // namespace

uint8_t Reversed(uint8_t byte) { return ReversalTable()[byte]; }

QByteArray DisplayBytes(const QByteArray& nodeData)
{
    QByteArray displayed(nodeData.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < nodeData.size(); ++i)
        displayed[i] = char(Reversed(uint8_t(nodeData[i])));
    return displayed;
}

int32_t RowStride(int32_t height) { return (height + 3) / 4 * 4; }

QByteArray PaddedRows(const QByteArray& displayed, int32_t height, int32_t width)
{
    const int32_t stride = RowStride(height);
    QByteArray rows(qsizetype(stride) * width, '\0');
    for (int32_t row = 0; row < width; ++row) {
        const QByteArray dots = displayed.mid(qsizetype(row) * height, height);
        std::copy(dots.cbegin(), dots.cend(), rows.begin() + qsizetype(row) * stride);
    }
    return rows;
}

QByteArray Description(int32_t height, int32_t width)
{
    QByteArray bytes;
    bytes.reserve(kDescriptionSize);
    Append<int32_t>(bytes, kInfoHeaderSize);
    Append<int32_t>(bytes, height * 8);
    // A negative height puts the first row at the top.
    Append<int32_t>(bytes, -width);
    Append<uint16_t>(bytes, 1);
    Append<uint16_t>(bytes, 1);
    Append<int32_t>(bytes, 0);
    Append<int32_t>(bytes, RowStride(height) * width);
    Append<int32_t>(bytes, 0);
    Append<int32_t>(bytes, 0);
    Append<int32_t>(bytes, 2);
    Append<int32_t>(bytes, 0);
    bytes.append("\xff\xff\xff\x00", 4);
    bytes.append(4, '\0');
    return bytes;
}

QByteArray BmpFile(const QByteArray& displayed, int32_t height, int32_t width)
{
    const QByteArray rows = PaddedRows(displayed, height, width);
    QByteArray file("BM");
    Append<int32_t>(file, int32_t(rows.size()) + kFileHeaderSize + kDescriptionSize);
    Append<uint16_t>(file, 0);
    Append<uint16_t>(file, 0);
    Append<int32_t>(file, kFileHeaderSize + kDescriptionSize);
    return file + Description(height, width) + rows;
}

} // namespace NodeBitmap
