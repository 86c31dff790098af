#include "graphics/LogotypePreview.h"

#include "graphics/ChosenFiles.h"
#include "platform/CodePage1252.h"

#include <QtEndian>

#include <zlib.h>

namespace {

constexpr qsizetype kHeader = 16;
constexpr qsizetype kNameBytes = 13;
constexpr int32_t kBitmapHeaders = 62;
constexpr int32_t kPixelsPerMetre = 8000;

void Put32(QByteArray& file, qsizetype at, uint32_t value) { qToLittleEndian(value, file.data() + at); }
void Put16(QByteArray& file, qsizetype at, uint16_t value) { qToLittleEndian(value, file.data() + at); }

} // namespace

std::optional<LogotypePreview> LogotypePreview::FromLogotype(const QByteArray& data)
{
    if (data.size() < kHeader || data[1] == 0 || data[2] == 0)
        return std::nullopt;
    LogotypePreview preview;
    preview.m_position = uint8_t(data[0]);
    preview.m_x = uint8_t(data[1]);
    preview.m_y = uint8_t(data[2]);
    const QByteArray name = data.mid(3, kNameBytes);
    preview.m_name = platform::FromCp1252(name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0')));
    preview.m_crc =
        QString::number(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())), 16).toUpper();
    const int32_t stride = (preview.m_x + 3) / 4 * 4;
    preview.m_rows = QByteArray(qsizetype(stride) * preview.m_y, '\0');
    for (int32_t r = 0; r < preview.m_y; ++r) {
        const QByteArray row = data.mid(kHeader + qsizetype(r) * preview.m_x, preview.m_x);
        std::copy(row.begin(), row.end(), preview.m_rows.begin() + qsizetype(r) * stride);
    }
    return preview;
}

int32_t LogotypePreview::SizeInPrinter() const
{
    const int32_t stored = int32_t(kHeader) + m_x * m_y;
    return stored + stored % 2 + 2;
}

QByteArray LogotypePreview::BitmapFile() const
{
    QByteArray file(kBitmapHeaders, '\0');
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, uint32_t(kBitmapHeaders + m_rows.size()));
    Put32(file, 10, kBitmapHeaders);
    Put32(file, 14, 40);
    // Every dot of the rows: the logotype keeps no narrower width.
    Put32(file, 18, uint32_t(Width()));
    Put32(file, 22, uint32_t(-m_y));
    Put16(file, 26, 1);
    Put16(file, 28, 1);
    Put32(file, 34, uint32_t(m_x * m_y));
    Put32(file, 38, kPixelsPerMetre);
    Put32(file, 42, kPixelsPerMetre);
    Put32(file, 46, 2);
    Put32(file, 54, 0x00FFFFFF);
    return file + m_rows;
}

void SaveLogotypeBitmap(const LogotypePreview& preview)
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Create Bitmap File from Logotype");
    request.filters = {{QStringLiteral("Monochrome bitmap files"), QStringLiteral("*.bmp")}};
    SaveToChosenFile(request, QStringLiteral("LastSaveLogoBMP"), preview.BitmapFile());
}
