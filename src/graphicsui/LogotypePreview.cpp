#include "graphicsui/LogotypePreview.h"

#include "emulator/PrintoutExport.h"
#include "graphicsui/ChosenFiles.h"
#include "platform/CodePage1252.h"

#include <zlib.h>

namespace {

constexpr qsizetype kHeader = 16;
constexpr qsizetype kNameBytes = 13;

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
    // Dots past the end of the data are white.
    preview.m_picture = data.mid(kHeader, qsizetype(preview.m_x) * preview.m_y);
    preview.m_picture.resize(qsizetype(preview.m_x) * preview.m_y, '\0');
    return preview;
}

int32_t LogotypePreview::SizeInPrinter() const
{
    const int32_t stored = int32_t(kHeader) + m_x * m_y;
    return stored + stored % 2 + 2;
}

QByteArray LogotypePreview::BitmapFile() const { return PrintoutExport::BitmapFile(m_picture, m_x, m_y); }

void SaveLogotypeBitmap(const LogotypePreview& preview)
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Create Bitmap File from Logotype");
    request.filters = {{QStringLiteral("Monochrome bitmap files"), QStringLiteral("*.bmp")}};
    SaveToChosenFile(request, QStringLiteral("LastSaveLogoBMP"), preview.BitmapFile());
}
