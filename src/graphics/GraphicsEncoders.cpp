#include "graphics/GraphicsEncoders.h"

#include "graphics/clsConvertGraphics.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"

#include <QList>

#include <optional>

namespace mdlConversion {
namespace {

constexpr int32_t kLogotypeMaxRowBytes = 255;
constexpr int32_t kLogotypeMaxHeight = 255;
constexpr uint8_t kLogotypeMaxNumber = 15;
constexpr qsizetype kLogotypeName = 13;
constexpr int32_t kLogotypeHeader = 16;
constexpr int32_t kMRXMMaxRowBytes = 48;

QByteArray Decimal(int64_t value) { return QByteArray::number(value); }

// A block of consecutive inked rows, as the bounding box of their ink in whole bytes.
struct clsKDSGraphicBlock {
    int32_t lngXBytePos = 0;
    int32_t lngYPos = 0;
    int32_t lngByteWidth = 0;
    int32_t lngHeight = 0;
};

// "^FO x,y^GFB,size,size,width," then the field's rows, then "^FS".
void AppendField(QByteArray& out, const MonochromeBitmap& bitmap, const clsKDSGraphicBlock& block)
{
    const int64_t size = int64_t(block.lngByteWidth) * block.lngHeight;
    out += "^FO" + Decimal(int64_t(block.lngXBytePos) * 8) + ',' + Decimal(block.lngYPos) + "^GFB," + Decimal(size) +
           ',' + Decimal(size) + ',' + Decimal(block.lngByteWidth) + ',';
    for (int32_t y = block.lngYPos; y < block.lngYPos + block.lngHeight; ++y)
        out += bitmap.pictureRow(y).mid(block.lngXBytePos, block.lngByteWidth);
    out += "^FS";
}

QByteArray LabelSize(const MonochromeBitmap& bitmap)
{
    return "^PW" + Decimal(int64_t(bitmap.rowBytes()) * 8) + "^LL" + Decimal(bitmap.height);
}

QByteArray MRXMCommand(const MonochromeBitmap& bitmap)
{
    return "!F G N 1 1 1 " + Decimal(int64_t(bitmap.height) + 1) + ' ' + Decimal(bitmap.rowBytes()) + " 1 ";
}

} // namespace

QByteArray KDSConversion(const MonochromeBitmap& Bitmap)
{
    QList<clsKDSGraphicBlock> blocks;
    std::optional<clsKDSGraphicBlock> open;
    for (int32_t y = 0; y < Bitmap.height; ++y) {
        const QByteArray row = Bitmap.pictureRow(y);
        qsizetype first = 0;
        while (first < row.size() && row[first] == 0)
            ++first;
        if (first == row.size()) {
            if (open)
                blocks.append(*open);
            open.reset();
            continue;
        }
        if (!open)
            open = clsKDSGraphicBlock{int32_t(first), y, 0, 0};
        ++open->lngHeight;
        if (first < open->lngXBytePos) {
            open->lngByteWidth += open->lngXBytePos - int32_t(first);
            open->lngXBytePos = int32_t(first);
        }
        qsizetype last = row.size() - 1;
        while (row[last] == 0)
            --last;
        open->lngByteWidth = std::max(open->lngByteWidth, int32_t(last) + 1 - open->lngXBytePos);
    }
    if (open)
        blocks.append(*open);
    QByteArray out = "^XA^PQ1,1,1,Y^POI" + LabelSize(Bitmap);
    for (const clsKDSGraphicBlock& block : blocks)
        AppendField(out, Bitmap, block);
    return out + "^XZ";
}

QByteArray KDSGFBConversion(const MonochromeBitmap& Bitmap)
{
    QByteArray out = "^XA^PQ1,0,0,N^PON^MNN" + LabelSize(Bitmap);
    AppendField(out, Bitmap, clsKDSGraphicBlock{0, 0, Bitmap.rowBytes(), Bitmap.height});
    return out + "^XZ";
}

QByteArray LogotypeConversion(const MonochromeBitmap& Bitmap, uint8_t Number, QString& Name, bool& Failed)
{
    Failed = true;
    const int32_t rowBytes = Bitmap.rowBytes();
    QString refusal;
    if (rowBytes > kLogotypeMaxRowBytes)
        refusal = QStringLiteral("Logotypes cannot exceed 2040 pixels in width. Conversion aborted.");
    else if (Bitmap.height > kLogotypeMaxHeight)
        refusal = QStringLiteral("Logotypes cannot exceed 255 pixels in height. Conversion aborted.");
    else if (Number > kLogotypeMaxNumber)
        refusal = QStringLiteral("The logotype number cannot exceed 15. Conversion aborted.");
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal);
        return QByteArray();
    }
    if (Name.size() > kLogotypeName) {
        platform::MsgBox(QStringLiteral("The logotype name specified is larger than 13 characters. The remainder "
                                        "will be clipped."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
        Name.truncate(kLogotypeName);
    }
    Name = Name.leftJustified(kLogotypeName, QChar(0));
    QByteArray data;
    data.reserve(kLogotypeHeader + rowBytes * Bitmap.height);
    data.append(char(Number)).append(char(rowBytes)).append(char(Bitmap.height)).append(platform::ToCp1252(Name));
    for (int32_t y = 0; y < Bitmap.height; ++y)
        data += Bitmap.pictureRow(y);
    Failed = false;
    return data;
}

int32_t GetLogotypeSize(const MonochromeBitmap& Bitmap)
{
    if (Bitmap.rowBytes() > kLogotypeMaxRowBytes || Bitmap.height > kLogotypeMaxHeight)
        return -1;
    return kLogotypeHeader + Bitmap.rowBytes() * Bitmap.height;
}

QByteArray MRXMGraphicsConversion(const MonochromeBitmap& Bitmap, bool& Failed)
{
    Failed = true;
    if (Bitmap.rowBytes() > kMRXMMaxRowBytes) {
        platform::MsgBox(QStringLiteral("MRXM graphics cannot exceed 384 pixels in width. Conversion aborted."));
        return QByteArray();
    }
    QByteArray data = MRXMCommand(Bitmap);
    // Picture rows go top first; the spare row lies beyond the stored rows,
    // so it leads a bottom-up file and trails a top-down one.
    for (int32_t i = 0; i <= Bitmap.height; ++i)
        data += Bitmap.rasterRowBytes(Bitmap.topDown ? i : Bitmap.height - i);
    Failed = false;
    return data + "\r\n";
}

int32_t GetMRXMGraphicsSize(const MonochromeBitmap& Bitmap)
{
    if (Bitmap.rowBytes() > kMRXMMaxRowBytes)
        return -1;
    return int32_t(MRXMCommand(Bitmap).size()) + Bitmap.rowBytes() * (Bitmap.height + 1) + 2;
}

QByteArray GraphicsPage(const MonochromeBitmap& Bitmap, GraphicsPageKind Kind, clsConvertGraphics& Converter)
{
    return Converter.GraphicsConversion(Bitmap.raster, Bitmap.width, Bitmap.height, Bitmap.padBits, Bitmap.topDown,
                                        Kind != GraphicsPageKind::Plain, true, Kind == GraphicsPageKind::WideHead);
}

} // namespace mdlConversion
