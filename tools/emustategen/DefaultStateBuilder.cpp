#include "DefaultStateBuilder.h"

#include "emulator/EmuBits.h"
#include "emulator/EmuParameterTable.h"
#include "platform/CodePage1252.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <stdexcept>

namespace {

const QString kFontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
const QString kBoldFontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf");
const QByteArray kFirmwareTag = "tagFILETYPE:APP;tagFWVERSION:2957-350;tagMODEL:MRX 47x0;"
                                "tagTARGET:558342A,558202A,558343D,558201D,558343F;tagVERSION:350;tagARTICLE:2957;";
const QByteArray kBuildDate = " Dec 13 2026 21:00:00";
constexpr int kFirmwareSize = 122884;
constexpr int kTagOffset = 256;
constexpr int kDateOffset = 1024;
constexpr int kLogoWidthBytes = 38;
constexpr int kLogoHeight = 212;

struct FontSpec {
    const char* Name;
    bool Bold;
    int BytesPerRow;
    int CellHeight;
    int Advance;
};

constexpr FontSpec kFonts[] = {
    {"ATM9", false, 2, 25, 14},
    {"ATM9_Bold", true, 2, 25, 14},
    {"MRXMono 7H", false, 2, 21, 12},
};

QString FamilyOf(const QString& file)
{
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw std::runtime_error("DejaVu Sans Mono is missing (install fonts-dejavu-core)");
    return families.first();
}

// The largest pixel size whose glyphs fit the cell and the advance.
QFont FittingFont(const QString& family, const FontSpec& spec)
{
    QFont font(family);
    font.setBold(spec.Bold);
    font.setStyleStrategy(QFont::NoAntialias);
    for (int pixels = spec.CellHeight; pixels > 4; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (metrics.ascent() + metrics.descent() <= spec.CellHeight &&
            metrics.horizontalAdvance(QLatin1Char('M')) <= spec.Advance)
            return font;
    }
    throw std::runtime_error("no pixel size fits the cell");
}

bool DotIsSet(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

EmuFont RenderFont(const QString& family, const FontSpec& spec)
{
    const QFont font = FittingFont(family, spec);
    const QFontMetrics metrics(font);
    const int dots = spec.BytesPerRow * 8;
    QByteArray header(EmuFont::HeaderSize, '\0');
    header[2] = char(spec.BytesPerRow);
    header[4] = char(spec.CellHeight);
    const QByteArray name(spec.Name);
    header.replace(EmuFont::NameOffset, name.size(), name);
    QByteArray glyphs;
    for (int code = 0; code < 256; ++code) {
        const QString text = platform::FromCp1252(QByteArray(1, char(code)));
        const QChar character = text.at(0);
        if (!character.isPrint() || !metrics.inFont(character))
            continue;
        QImage cell(dots, spec.CellHeight, QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter painter(&cell);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText((spec.Advance - metrics.horizontalAdvance(character)) / 2, metrics.ascent(), text);
        painter.end();
        int first = -1;
        int last = -1;
        for (int y = 0; y < spec.CellHeight; ++y) {
            for (int x = 0; x < dots; ++x) {
                if (DotIsSet(cell, x, y)) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        const int entry = EmuFont::GlyphTableOffset + 3 * code;
        header[entry] = char(spec.Advance);
        if (first < 0)
            continue;
        header[entry + 1] = char(first);
        header[entry + 2] = char(last - first + 1);
        for (int y = first; y <= last; ++y) {
            for (int b = 0; b < spec.BytesPerRow; ++b) {
                uint8_t byte = 0;
                for (int bit = 0; bit < 8; ++bit)
                    if (DotIsSet(cell, b * 8 + bit, y))
                        byte |= uint8_t(0x80 >> bit);
                glyphs.append(char(byte));
            }
        }
    }
    EmuFont result;
    result.Header = header;
    result.Data = glyphs + QByteArray(1, '\0');
    result.ComputeGlyphOffsets();
    return result;
}

EmuLogo RenderLogo(const QString& family)
{
    const int width = kLogoWidthBytes * 8;
    QImage image(width, kLogoHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 6));
    painter.drawRoundedRect(QRect(4, 4, width - 8, kLogoHeight - 8), 24, 24);
    QFont font(family);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(56);
    painter.setFont(font);
    painter.drawText(QRect(0, 30, width, 90), Qt::AlignCenter, QStringLiteral("Norvale"));
    font.setPixelSize(24);
    painter.setFont(font);
    painter.drawText(QRect(0, 120, width, 60), Qt::AlignCenter, QStringLiteral("EMULATED PRINTER"));
    painter.end();
    EmuLogo logo;
    logo.Header[0] = 0;
    logo.Header[1] = char(kLogoWidthBytes);
    logo.Header[2] = char(kLogoHeight);
    const QByteArray name("Norvale Logo");
    logo.Header.replace(3, name.size(), name);
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int b = 0; b < kLogoWidthBytes; ++b) {
            uint8_t byte = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (DotIsSet(image, b * 8 + bit, y))
                    byte |= uint8_t(0x80 >> bit);
            logo.Data.append(char(byte));
        }
    }
    return logo;
}

// A stand-in image that the emulator stores and checks but never runs: the
// tag block at its usual place, the build date behind "Date:", a filler
// pattern and a valid checksum in the last two bytes.
QByteArray FirmwareImage()
{
    QByteArray image(kFirmwareSize, '\0');
    for (int i = 3; i < kFirmwareSize - 2; ++i)
        image[i] = char((i * 31 + 7) & 0xFF);
    image.replace(kTagOffset, kFirmwareTag.size() + 1, kFirmwareTag + QByteArray(1, '\0'));
    const QByteArray date = "Date:" + kBuildDate + QByteArray(1, '\0');
    image.replace(kDateOffset, date.size(), date);
    int32_t sum = 0;
    for (int i = 3; i <= kFirmwareSize - 3; ++i)
        sum = (sum & 0xFFFF) + uint8_t(image[i]) + ((sum >> 16) & 1);
    image[kFirmwareSize - 2] = char((sum >> 8) & 0xFF);
    image[kFirmwareSize - 1] = char(sum & 0xFF);
    if (!EmuBits::ISFWChecksumOK(image, kFirmwareSize))
        throw std::runtime_error("the firmware checksum does not check out");
    return image;
}

} // namespace

EmuStateFile::State DefaultStateBuilder::Build()
{
    EmuStateFile::State state;
    for (int n = 0; n < EmuParameterTable::ParameterCount; ++n)
        state.Parameters[size_t(n)] = EmuParameterTable::DefaultValue(n);
    state.Parameters[48] = 80;
    state.Parameters[130] = 38;
    EmuFlash& flash = state.Flash;
    flash.FirmwareTag = QString::fromLatin1(kFirmwareTag);
    flash.FirmwareDate = QString::fromLatin1(kBuildDate);
    flash.FirmwareImage = FirmwareImage();
    flash.HasFirmwareImage = true;
    const QString regular = FamilyOf(kFontFile);
    const QString bold = FamilyOf(kBoldFontFile);
    for (const FontSpec& spec : kFonts)
        flash.Fonts[flash.FontCount++] = RenderFont(spec.Bold ? bold : regular, spec);
    flash.Logos[0] = RenderLogo(bold);
    return state;
}
