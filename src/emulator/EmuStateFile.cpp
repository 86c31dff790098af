#include "EmuStateFile.h"

#include "platform/CodePage1252.h"

#include <QtEndian>

#include <zlib.h>

namespace {

const QByteArray kSignature("\0TES", 4);
constexpr int kCompressionLevel = 9;
// Deflate never expands a packed byte into more than 1032 bytes; a header that
// claims more is damaged, and its length is never allocated.
constexpr int64_t kMostBytesPerPackedByte = 1032;

void AppendInt32(QByteArray& out, int32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void AppendCounted(QByteArray& out, const QByteArray& bytes)
{
    AppendInt32(out, int32_t(bytes.size()));
    out.append(bytes);
}

uint32_t Crc32(const QByteArray& bytes)
{
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

int32_t Int32At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<int32_t>(bytes.constData() + offset);
}

// Reads a body front to back; every read is checked against its end.
class BodyReader {
public:
    explicit BodyReader(const QByteArray& body) : m_body(body) {}

    bool Failed() const { return m_failed; }
    qsizetype Pos() const { return m_pos; }

    QByteArray Bytes(int64_t count)
    {
        if (m_failed || count < 0 || count > m_body.size() - m_pos) {
            m_failed = true;
            return {};
        }
        const QByteArray taken = m_body.mid(m_pos, qsizetype(count));
        m_pos += qsizetype(count);
        return taken;
    }

    int32_t Int32()
    {
        const QByteArray bytes = Bytes(4);
        return m_failed ? 0 : Int32At(bytes, 0);
    }

    uint8_t Byte()
    {
        const QByteArray bytes = Bytes(1);
        return m_failed ? 0 : uint8_t(bytes[0]);
    }

    QByteArray Counted() { return Bytes(Int32()); }

private:
    const QByteArray& m_body;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

// The tag and the build date end at their NUL, also in old files that kept
// the NUL that ended them in the image; cutting at the first one makes a text
// read back from a written body the same text.
QString TextBeforeNul(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return platform::FromCp1252(nul < 0 ? bytes : bytes.left(nul));
}

bool ReadFonts(BodyReader& reader, EmuFlash& flash)
{
    const uint8_t count = reader.Byte();
    if (count > EmuFlash::FontSlots)
        return false;
    flash.FontCount = count;
    for (EmuFont& font : flash.Fonts)
        for (int32_t& offset : font.GlyphOffsets)
            offset = reader.Int32();
    for (int slot = 0; slot < count; ++slot) {
        EmuFont& font = flash.Fonts[size_t(slot)];
        font.Header = reader.Bytes(EmuFont::HeaderSize);
        font.Data = reader.Counted();
        if (reader.Failed() || font.Data.isEmpty() || font.Data.size() < font.GlyphDataSize())
            return false;
    }
    return !reader.Failed();
}

bool ReadLogos(BodyReader& reader, EmuFlash& flash)
{
    const QByteArray usage = reader.Bytes(EmuFlash::LogoSlots);
    if (reader.Failed())
        return false;
    for (int slot = 0; slot < EmuFlash::LogoSlots; ++slot) {
        const uint8_t used = uint8_t(usage[slot]);
        if (used == EmuLogo::FreeSlot)
            continue;
        if (used >= EmuFlash::LogoSlots)
            return false;
        EmuLogo& logo = flash.Logos[size_t(slot)];
        logo.Header = reader.Bytes(EmuLogo::HeaderSize);
        logo.Data = reader.Counted();
        if (reader.Failed() || uint8_t(logo.Header[0]) != used || logo.Data.isEmpty() ||
            logo.Data.size() < int64_t(logo.WidthBytes()) * logo.Height())
            return false;
    }
    return true;
}

} // namespace

QByteArray EmuStateFile::PackBody(const EmuFlash& flash, const ParameterBlock& parameters)
{
    QByteArray body;
    AppendCounted(body, platform::ToCp1252(flash.FirmwareTag));
    AppendCounted(body, platform::ToCp1252(flash.FirmwareDate));
    AppendCounted(body, flash.HasFirmwareImage ? flash.FirmwareImage : QByteArray());
    body.append(reinterpret_cast<const char*>(parameters.data()), qsizetype(parameters.size()));
    body.append(char(flash.FontCount));
    for (const EmuFont& font : flash.Fonts)
        for (int32_t offset : font.GlyphOffsets)
            AppendInt32(body, offset);
    for (int slot = 0; slot < flash.FontCount; ++slot) {
        const EmuFont& font = flash.Fonts[size_t(slot)];
        body.append(font.Header.leftJustified(EmuFont::HeaderSize, '\0', true));
        AppendCounted(body, font.Data);
    }
    for (const EmuLogo& logo : flash.Logos)
        body.append(logo.Header[0]);
    for (const EmuLogo& logo : flash.Logos) {
        if (logo.IsFree())
            continue;
        body.append(logo.Header);
        AppendCounted(body, logo.Data);
    }
    AppendInt32(body, 0);
    return body;
}

EmuStateFile::ParsedBody EmuStateFile::ParseBody(const QByteArray& body, State& state)
{
    State parsed;
    BodyReader reader(body);
    parsed.Flash.FirmwareTag = TextBeforeNul(reader.Counted());
    parsed.Flash.FirmwareDate = TextBeforeNul(reader.Counted());
    parsed.Flash.FirmwareImage = reader.Counted();
    parsed.Flash.HasFirmwareImage = !parsed.Flash.FirmwareImage.isEmpty();
    const QByteArray parameters = reader.Bytes(256);
    if (reader.Failed() || !ReadFonts(reader, parsed.Flash) || !ReadLogos(reader, parsed.Flash))
        return {};
    const int32_t expansion = reader.Int32();
    if (reader.Failed())
        return {};
    std::copy(parameters.begin(), parameters.end(), parsed.Parameters.begin());
    state = std::move(parsed);
    if (expansion != 0)
        return {BodyResult::Expansion, expansion};
    return {reader.Pos() == body.size() ? BodyResult::Complete : BodyResult::SizeMismatch, 0};
}

std::optional<QByteArray> EmuStateFile::BuildImage(const QByteArray& body, int& zlibResult)
{
    uLongf packedLength = compressBound(uLong(body.size()));
    QByteArray packed(qsizetype(packedLength), '\0');
    zlibResult = compress2(reinterpret_cast<Bytef*>(packed.data()), &packedLength,
                           reinterpret_cast<const Bytef*>(body.constData()), uLong(body.size()), kCompressionLevel);
    if (zlibResult != Z_OK)
        return std::nullopt;
    packed.truncate(qsizetype(packedLength));
    QByteArray image = kSignature;
    AppendInt32(image, int32_t(packed.size()));
    AppendInt32(image, int32_t(body.size()));
    AppendInt32(image, int32_t(Crc32(packed)));
    image.append(packed);
    return image;
}

EmuStateFile::ImageResult EmuStateFile::Unpack(const QByteArray& image, ImageCheck check, QByteArray& body)
{
    if (image.size() < HeaderSize)
        return ImageResult::TooShort;
    if (check.Strict && !image.startsWith(kSignature))
        return ImageResult::BadHeader;
    const int32_t packedLength = Int32At(image, 4);
    const int32_t rawLength = Int32At(image, 8);
    const uint32_t crc = uint32_t(Int32At(image, 12));
    const int64_t end = HeaderSize + int64_t(packedLength);
    if (packedLength < 0 || (check.Strict ? end != image.size() : end > image.size()))
        return check.Strict ? ImageResult::LengthMismatch : ImageResult::TooShort;
    const QByteArray packed = image.mid(HeaderSize, packedLength);
    if (check.Strict && Crc32(packed) != crc)
        return ImageResult::CrcMismatch;
    if (rawLength < 0 || rawLength > MaxRawLength || rawLength > kMostBytesPerPackedByte * packed.size())
        return ImageResult::DecompressionError;
    QByteArray raw(rawLength, '\0');
    uLongf rawSize = uLongf(rawLength);
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(packed.constData()),
                   uLong(packed.size())) != Z_OK)
        return ImageResult::DecompressionError;
    raw.truncate(qsizetype(rawSize));
    body = raw;
    return ImageResult::Ok;
}
