#include "graphics/RasterGraphicsConverter.h"

#include "core/mdlError.h"
#include "graphics/RasterPackets.h"
#include "graphics/RasterRows.h"
#include "graphics/WideHeadConversion.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace {

constexpr int32_t kMaxCount = 0xFFFF;
// White rows that the wide-head stream keeps inside itself when reached through GraphicsConversion.
constexpr int32_t kAdvancedHead = 255;
constexpr uint8_t kAdvancedWhiteRun = 20;

void AppendWord(QByteArray& out, int32_t value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

// White rows as feeds; runs beyond one command's reach take several.
void AppendWhiteRows(QByteArray& out, int32_t rows)
{
    while (rows > 0) {
        const int32_t step = std::min(rows, kMaxCount);
        if (step <= 0xFF)
            out.append("\x1B\x4A").append(char(step));
        else
            AppendWord(out.append("\x1B\x51"), step);
        rows -= step;
    }
}

// The compressed block of one row's content [left, right).
QByteArray CompressedBlock(const QByteArray& row, int32_t left, int32_t right)
{
    QByteArray block;
    int32_t margin = left;
    int32_t extensions = 0;
    while (margin > 0xFF) {
        margin -= 127;
        ++extensions;
    }
    block.append(char(margin));
    for (int32_t i = 0; i < extensions; ++i)
        block.append("\x7F\x00", 2);
    const char* bytes = row.constData();
    int32_t literal = left;
    int32_t p = left;
    while (p < right) {
        if (p + 3 > right - 1 || !RasterPackets::RunStartsAt(bytes, p)) {
            ++p;
            continue;
        }
        RasterPackets::AppendLiterals(block, bytes + literal, p - literal);
        int32_t length = 1;
        while (p + length < right && bytes[p + length] == bytes[p])
            ++length;
        for (int32_t done = 0; done < length; done += 127)
            block.append(char(std::min(length - done, 127))).append(bytes[p]);
        p += length;
        literal = p;
    }
    if (literal < right)
        block.append(char(0x80)).append(bytes + literal, right - literal);
    return block;
}

// One row behind ESC 's' n, or ESC 'l' n_hi n_lo when it is longer than 255 bytes.
void AppendLine(QByteArray& out, const QByteArray& line)
{
    if (line.size() <= 0xFF)
        out.append("\x1B\x73").append(char(line.size()));
    else
        AppendWord(out.append("\x1B\x6C"), int32_t(line.size()));
    out.append(line);
}

} // namespace

QByteArray RasterGraphicsConverter::GraphicsConversion(const QByteArray& Raster, int32_t Width, int32_t Height,
                                                       uint8_t LeftOffset, bool TopDown, bool Compressed,
                                                       bool /*YieldToEvents*/, bool Advanced)
{
    if (Advanced)
        return UlvardAdvancedGraphicsConversion(Raster, Width, Height, LeftOffset, TopDown, 0, kAdvancedHead,
                                                kAdvancedWhiteRun);
    return mdlError::Trapped(QStringLiteral("clsConvertGraphic:GraphicsConversion"), QByteArray(), [&] {
        const RasterRows rows(Raster, Width, Height, LeftOffset, TopDown);
        QByteArray out;
        if (Compressed)
            out.append("\x1B\x73\x00\x01", 4);
        int32_t white = 0;
        for (int32_t r = 0; r < rows.count(); ++r) {
            const QByteArray row = rows.row(r, rows.rowBytes());
            int32_t right = int32_t(row.size());
            while (right > 0 && row[right - 1] == 0)
                --right;
            if (right == 0) {
                ++white;
                continue;
            }
            AppendWhiteRows(out, white);
            white = 0;
            int32_t left = 0;
            while (row[left] == 0)
                ++left;
            const QByteArray line = Compressed ? CompressedBlock(row, left, right) : row.left(right);
            if (line.size() > kMaxCount) {
                platform::MsgBox(QStringLiteral("The picture is too wide for the printer's graphics commands: a line "
                                                "would need %1 bytes, and at most %2 fit. Nothing was converted.")
                                     .arg(line.size())
                                     .arg(kMaxCount));
                return QByteArray();
            }
            AppendLine(out, line);
        }
        AppendWhiteRows(out, white);
        if (Compressed)
            out.append("\x1B\x73\x00\x00", 4);
        return out;
    });
}

QByteArray RasterGraphicsConverter::UlvardAdvancedGraphicsConversion(const QByteArray& Raster, int32_t Width,
                                                                     int32_t Height, uint8_t LeftOffset, bool TopDown,
                                                                     int16_t /*Option*/, int32_t HeadWidth,
                                                                     uint8_t Option2)
{
    if (HeadWidth > kAdvancedHead) {
        platform::MsgBox(QStringLiteral("There is no wide compress command currently specified for PVS advanced "
                                        "compression. Please retry with a target head width of less than 255 "
                                        "bytes."));
        return QByteArray();
    }
    const RasterRows rows(Raster, Width, Height, LeftOffset, TopDown);
    return WideHeadConversion(rows, std::clamp(HeadWidth, 0, rows.rowBytes()), Option2);
}
