#include "graphics/mdlConversion.h"

#include "core/RaisedError.h"
#include "core/mdlError.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>

namespace mdlConversion {
namespace {

// A file larger than the largest raster and its headers holds nothing the reader takes.
constexpr qint64 kMaxFileRead = kMaxBitmapRaster + 1024 * 1024;
constexpr qint64 kHeadersRead = 54;

bool Refuse(const QString& Path, BitmapFault Fault)
{
    const QString file = QStringLiteral("The file ") + Path;
    switch (Fault) {
    case BitmapFault::None:
        return true;
    case BitmapFault::Signature:
        platform::MsgBox(file + QStringLiteral(" is not a valid monochrome bitmap."));
        break;
    case BitmapFault::BitDepth:
        platform::MsgBox(file + QStringLiteral(" is not a monochrome bitmap. Only monochrome bitmaps are supported."));
        break;
    case BitmapFault::Size:
        platform::MsgBox(file + QStringLiteral(" holds a picture without pixels or too large to convert."));
        break;
    }
    return false;
}

// The first Limit bytes of the file, or nothing when it is missing (the user is told).
std::optional<QByteArray> ReadStart(const QString& Path, qint64 Limit)
{
    if (!QFileInfo::exists(Path)) {
        platform::MsgBox(QStringLiteral("The file ") + Path + QStringLiteral(" could not be found."));
        return std::nullopt;
    }
    QFile file(Path);
    switch (platform::OpenRegularFile(file)) {
    case platform::RegularFileOpen::NotRegular:
        throw RaisedError(RuntimeError::PathFileAccessError, QStringLiteral("Conversion"),
                          QStringLiteral("it is not a regular file"));
    case platform::RegularFileOpen::Failed:
        throw RaisedError(RuntimeError::PathFileAccessError, QStringLiteral("Conversion"),
                          QString::fromLocal8Bit(std::strerror(errno)));
    case platform::RegularFileOpen::Opened:
        break;
    }
    const QByteArray bytes = file.read(Limit);
    if (file.error() != QFileDevice::NoError)
        throw RaisedError(RuntimeError::PathFileAccessError, QStringLiteral("Conversion"), file.errorString());
    return bytes;
}

QString Percent(double value)
{
    // Two decimals and no digit before the point below 1 (".50").
    QString text = QString::number(value, 'f', 2);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return text;
}

} // namespace

bool ValidateBMP(const QString& Path)
{
    return mdlError::Trapped(QStringLiteral("Conversion:ValidateBMP"), false, [&] {
        const std::optional<QByteArray> start = ReadStart(Path, kHeadersRead);
        return start && Refuse(Path, CheckBitmapHeader(*start));
    });
}

bool ExtractData(const QString& Path, MonochromeBitmap& Bitmap)
{
    return mdlError::Trapped(QStringLiteral("Conversion:ExtractData"), false, [&] {
        const std::optional<QByteArray> file = ReadStart(Path, kMaxFileRead);
        return file && Refuse(Path, ReadMonochromeBitmap(*file, Bitmap));
    });
}

QString GetImageInformation(const MonochromeBitmap& Bitmap)
{
    int64_t dots = 0;
    const qsizetype pixels = qsizetype(Bitmap.stride()) * Bitmap.height;
    for (qsizetype i = 0; i < pixels && i < Bitmap.raster.size(); ++i)
        dots += std::popcount(uint8_t(Bitmap.raster[i]));
    const int64_t total = int64_t(Bitmap.width) * Bitmap.height;
    const double share = total > 0 ? double(dots) / double(total) * 100.0 : 0.0;
    return QStringLiteral("%1x%2px (%3% dot coverage - %4/%5)")
        .arg(Bitmap.width)
        .arg(Bitmap.height)
        .arg(Percent(share))
        .arg(dots)
        .arg(total);
}

} // namespace mdlConversion
