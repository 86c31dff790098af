#include "PrintoutExport.h"

#include "core/GeneralUtilities.h"
#include "platform/DurableFile.h"

#include <QDir>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr int32_t kHeadersSize = 62;
constexpr int32_t kInfoHeaderSize = 40;
constexpr int32_t kPixelsPerMetre = 8000;

void Put16(QByteArray& out, int offset, uint16_t value) { qToLittleEndian(value, out.data() + offset); }
void Put32(QByteArray& out, int offset, int32_t value) { qToLittleEndian(value, out.data() + offset); }

} // namespace

namespace PrintoutExport {

QByteArray BitmapFile(const QByteArray& image, int32_t widthBytes, int32_t lines)
{
    widthBytes = std::max(widthBytes, 0);
    lines = std::max(lines, 0);
    // 80 bytes and every other width the emulator uses fill whole 4-byte units;
    // others are padded as the format asks.
    const int32_t stride = (widthBytes + 3) / 4 * 4;
    const qsizetype imageSize = qsizetype(stride) * lines;
    QByteArray file(kHeadersSize + imageSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, int32_t(file.size()));
    Put32(file, 10, kHeadersSize);
    Put32(file, 14, kInfoHeaderSize);
    Put32(file, 18, widthBytes * 8);
    Put32(file, 22, -lines);
    Put16(file, 26, 1);
    Put16(file, 28, 1);
    Put32(file, 34, int32_t(imageSize));
    Put32(file, 38, kPixelsPerMetre);
    Put32(file, 42, kPixelsPerMetre);
    Put32(file, 46, 2);
    // Colour 0 white, colour 1 black (blue, green, red, 0).
    file[54] = file[55] = file[56] = char(0xFF);
    for (int32_t line = 0; line < lines; ++line) {
        const qsizetype from = qsizetype(line) * widthBytes;
        const qsizetype count = std::min<qsizetype>(image.size() - from, widthBytes);
        if (count > 0)
            std::copy_n(image.constData() + from, count, file.data() + kHeadersSize + qsizetype(line) * stride);
    }
    return file;
}

QString WriteFile(const QString& fileName, const QByteArray& contents)
{
    platform::DurableFile file(fileName);
    return file.Replace(contents) ? QString() : file.Reason();
}

QString RecordCutText(const QString& fileName, qint64 keptBytes, qint64 droppedBytes, qint64 recordLimit)
{
    return QStringLiteral("%1 holds the last %2 bytes the emulator received for this page; it lacks the page's first "
                          "%3 bytes. The emulator keeps at most %4 bytes of a page (its input queue) and drops the "
                          "oldest of a longer one.")
        .arg(QDir::toNativeSeparators(fileName), mdlGeneral::CountText(keptBytes), mdlGeneral::CountText(droppedBytes),
             mdlGeneral::CountText(recordLimit));
}

} // namespace PrintoutExport
