#include "FontFile.h"

#include "ErrorHandler.h"
#include "platform/DurableFile.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr char Signature[] = "GY*LF";
constexpr qsizetype SignatureSize = 5;
constexpr qsizetype RecordOffset = GyfFile::HeaderSize;
constexpr qsizetype CharSizeOffset = RecordOffset + 32;
constexpr qsizetype DefinedOffset = CharSizeOffset + 4 * FontDocument::CharCount;
constexpr qsizetype BitmapOffset = DefinedOffset + 2 * FontDocument::CharCount;

float FloatAt(const char* p)
{
    const uint32_t bits = qFromLittleEndian<uint32_t>(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutFloat(char* p, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, p);
}

QString Shortest(double value) { return QString::number(value, 'g', 9); }

} // namespace

namespace GyfFile {

namespace {
// Everything before the bitmap.
QByteArray EncodeHead(const FontDocument& font)
{
    QByteArray bytes(BitmapOffset, '\0');
    char* p = bytes.data();
    std::memcpy(p, Signature, SignatureSize);
    PutFloat(p + 5, 1.0f);
    PutFloat(p + 9, 1.0f);
    qToLittleEndian<int32_t>(FontDocument::BufferMaxX, p + 13);
    qToLittleEndian<int32_t>(FontDocument::BufferMaxY, p + 17);
    const FontRecord& record = font.Record;
    const uint8_t head[] = {record.FontNumber, record.CharSetNumber, record.ByteWide, record.Pitch, record.High};
    std::memcpy(p + RecordOffset, head, sizeof head);
    std::memcpy(p + RecordOffset + 5, record.Name.data(), record.Name.size());
    for (size_t i = 0; i < font.CharSize.size(); ++i)
        qToLittleEndian(font.CharSize[i], p + CharSizeOffset + 2 * qsizetype(i));
    for (size_t i = 0; i < font.CharDefined.size(); ++i)
        qToLittleEndian(font.CharDefined[i], p + DefinedOffset + 2 * qsizetype(i));
    return bytes;
}

QByteArrayView BitmapBytes(const FontDocument& font)
{
    return QByteArrayView(reinterpret_cast<const char*>(font.FontBitmap.data()), qsizetype(font.FontBitmap.size()));
}
} // namespace

QByteArray Encode(const FontDocument& font)
{
    QByteArray bytes = EncodeHead(font);
    bytes.append(BitmapBytes(font));
    return bytes;
}

bool Write(const FontDocument& font, QIODevice& device)
{
    const QByteArray head = EncodeHead(font);
    const QByteArrayView bitmap = BitmapBytes(font);
    return device.write(head) == head.size() && device.write(bitmap.data(), bitmap.size()) == bitmap.size();
}

QString Decode(const QByteArray& bytes, FontDocument& font)
{
    const char* p = bytes.constData();
    if (bytes.size() >= SignatureSize && std::memcmp(p, Signature, SignatureSize) != 0)
        return QStringLiteral("This font file is not valid - it has an invalid signautre.");
    if (bytes.size() < HeaderSize)
        return QStringLiteral("This font file is damaged - it is too short to be a Glyphora font file.");
    const int32_t maxX = qFromLittleEndian<int32_t>(p + 13);
    const int32_t maxY = qFromLittleEndian<int32_t>(p + 17);
    if (maxX != FontDocument::BufferMaxX || maxY != FontDocument::BufferMaxY)
        return QStringLiteral("This Glyphora File was created with version %1 of Glyphora and is not compatible with "
                              "this version because the size constants of the primary buffer array have changed. "
                              "(X:%2->%3) (Y:%4->%5). Please contact Norvale.")
            .arg(Shortest(FloatAt(p + 5)))
            .arg(maxX)
            .arg(FontDocument::BufferMaxX)
            .arg(maxY)
            .arg(FontDocument::BufferMaxY);
    const float format = FloatAt(p + 9);
    if (format != 1.0f)
        return QStringLiteral("This Glyphora File has format version %1, which this version of Glyphora cannot read.")
            .arg(Shortest(format));
    if (bytes.size() != FileSize)
        return QStringLiteral(
                   "This font file is damaged - it is %1 bytes long where a Glyphora font file has %2 bytes.")
            .arg(bytes.size())
            .arg(FileSize);
    const QString damaged =
        QStringLiteral("This font file is damaged - its character sizes, flags or dots hold values a Glyphora font "
                       "never has.");
    for (int i = 0; i < 2 * FontDocument::CharCount; ++i) {
        const int16_t size = qFromLittleEndian<int16_t>(p + CharSizeOffset + 2 * i);
        const int limit = i % 2 == 0 ? FontDocument::Columns : FontDocument::Rows;
        if (size < 0 || size > limit)
            return damaged;
    }
    for (int c = 0; c < FontDocument::CharCount; ++c) {
        const int16_t defined = qFromLittleEndian<int16_t>(p + DefinedOffset + 2 * c);
        if (defined != 0 && defined != -1)
            return damaged;
    }
    const auto* dots = reinterpret_cast<const uint8_t*>(p + BitmapOffset);
    const size_t dotCount = size_t(FontDocument::CharCount) * FontDocument::DotsPerChar;
    if (!std::all_of(dots, dots + dotCount, [](uint8_t dot) { return dot == 0 || dot == FontDocument::Ink; }))
        return damaged;

    FontRecord& record = font.Record;
    record.FontNumber = uint8_t(p[RecordOffset]);
    record.CharSetNumber = uint8_t(p[RecordOffset + 1]);
    record.ByteWide = uint8_t(p[RecordOffset + 2]);
    record.Pitch = uint8_t(p[RecordOffset + 3]);
    record.High = uint8_t(p[RecordOffset + 4]);
    std::memcpy(record.Name.data(), p + RecordOffset + 5, record.Name.size());
    for (size_t i = 0; i < font.CharSize.size(); ++i)
        font.CharSize[i] = qFromLittleEndian<int16_t>(p + CharSizeOffset + 2 * qsizetype(i));
    for (size_t i = 0; i < font.CharDefined.size(); ++i)
        font.CharDefined[i] = qFromLittleEndian<int16_t>(p + DefinedOffset + 2 * qsizetype(i));
    std::copy_n(dots, dotCount, font.FontBitmap.begin());
    return QString();
}

} // namespace GyfFile

namespace DeclareModule {

bool WriteFontFile(FontDocument& font)
{
    if (font.FontPath.isEmpty())
        return false;
    platform::DurableFile file(font.FontPath);
    if (!file.Open() || !GyfFile::Write(font, file) || !file.Commit()) {
        GlyphoraError::ShowWriteError(file.Reason() + QStringLiteral(" (") + font.FontPath + QLatin1Char(')'));
        return false;
    }
    font.FontChanged = false;
    font.Named = true;
    return true;
}

bool ReadFontFile(FontDocument& font, const QString& path)
{
    if (path.isEmpty())
        return false;
    // One byte more than a font file holds lets the decoder tell a longer file from a whole one.
    QString refusal;
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(path, GyfFile::FileSize + 1, refusal);
    if (!bytes) {
        platform::MsgBox(QStringLiteral("The font file could not be read: ") + refusal, platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return false;
    }
    if (!DecodeFontFile(font, *bytes))
        return false;
    font.FontPath = path;
    font.FontChanged = false;
    return true;
}

bool DecodeFontFile(FontDocument& font, const QByteArray& bytes)
{
    if (const QString refusal = GyfFile::Decode(bytes, font); !refusal.isEmpty()) {
        platform::MsgBox(refusal, platform::MsgButtons::OK);
        return false;
    }
    font.Named = true;
    return true;
}

} // namespace DeclareModule
