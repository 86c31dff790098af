#include "HvfFile.h"

#include "platform/DurableFile.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// First row of the canvas holding ink in the character, -1 when none.
int FirstInkRow(const FontDocument& font, int c)
{
    for (int y = 0; y <= font.MaxY; ++y)
        for (int x = 0; x <= font.MaxX; ++x)
            if (font.Dot(x, y, c) == FontDocument::Ink)
                return y;
    return -1;
}

QString Bounds(int top, int lastRow) { return QStringLiteral(" [B_Y:%1 E_Y:%2]").arg(top).arg(lastRow); }

} // namespace

namespace HvfFile {

bool AskUndefineZeroHeight(int c)
{
    return platform::MsgBox(
               QStringLiteral("Character %1 has no height but is not undefined. Do you want to undefine it "
                              "now and continue with the export?")
                   .arg(c),
               platform::MsgButtons::YesNo, platform::MsgIcon::Question) == platform::vbYes;
}

ExportResult Encode(FontDocument& font, const ExportOptions& options, const UndefineQuestion& undefineZeroHeight,
                    const CharacterProgress& progress)
{
    ExportResult result;
    QStringList& log = result.Log;
    log << QStringLiteral("Glyphora Export To HVF") << QStringLiteral("January 17 2001")
        << QStringLiteral("Mode is Base 0") << QStringLiteral("Building Export Table...");
    constexpr int Space = 32;
    if (options.Unoptimize && !font.IsDefined(Space)) {
        log << QStringLiteral("Error: Space undefined.");
        result.Refusal = QStringLiteral("The space character is undefined and the 0-31 deoptimize option is enabled. "
                                        "Character 32 must be defined to use this option.");
        return result;
    }

    std::array<CharEntry, FontDocument::CharCount> entries{};
    for (int c = 0; c < FontDocument::CharCount; ++c) {
        const bool spaceBox = options.Unoptimize && c < Space;
        const int boxChar = spaceBox ? Space : c;
        int lastColumn = font.Width(boxChar) - 1;
        int lastRow = font.Height(boxChar) - 1;
        if (!font.IsDefined(c)) {
            log << QStringLiteral("Character:%1 BeginY:0 EndY:%2 Width:%3")
                       .arg(c)
                       .arg(spaceBox ? lastRow + 1 : 0)
                       .arg(spaceBox ? lastColumn + 1 : 0);
            continue;
        }
        int top = options.StartAtZero ? 0 : FirstInkRow(font, c);
        if (c == Space || spaceBox || (options.KeepLineEnds && (c == 10 || c == 13)))
            top = 0;
        if (lastRow == -1) {
            log << QStringLiteral("Defined ZeroHeight Invalid %1").arg(c) + Bounds(top, lastRow);
            if (!undefineZeroHeight(c))
                return result;
            font.SetDefined(c, false);
            continue;
        }
        // A box beyond the dot arrays cannot be stored in the entry's bytes.
        if (lastRow < top || lastRow > FontDocument::BufferMaxY - 1 || lastColumn > FontDocument::BufferMaxX) {
            log << QStringLiteral("Bad bounds on character %1").arg(c) + Bounds(top, lastRow);
            result.Refusal = QStringLiteral("Invalid Bounds on character %1. Please check and export again.").arg(c);
            return result;
        }
        entries[size_t(c)] = {lastColumn + 1, std::max(top, 0), top == -1 ? 1 : lastRow - top + 1};
        log << QStringLiteral("Character:%1 BeginY:%2 EndY:%3 Width:%4").arg(c).arg(top).arg(lastRow).arg(lastColumn);
    }

    log << QStringLiteral("Building Header...");
    int bottom = 0;
    int widest = 0;
    int totalRows = 0;
    for (const CharEntry& entry : entries) {
        bottom = std::max(bottom, entry.YS + entry.YH - 1);
        widest = std::max(widest, entry.CWide);
        totalRows += entry.YH;
    }
    if (bottom < 253)
        bottom += 2;
    const int byteWide = (widest + 7) / 8;
    if (byteWide == 0) {
        log << QStringLiteral("Error - Font is blank!");
        result.Refusal = QStringLiteral("There is no data in this font to export to HVF. Fonts cannot be blank in HVF "
                                        "format. Please define at least one character and try again.");
        return result;
    }
    log << QStringLiteral("ByteWide:%1 MaxWide:%2 MaxHigh:%3").arg(byteWide).arg(widest).arg(bottom + 1);

    QByteArray bytes(BitmapOffset + qsizetype(byteWide) * totalRows, '\0');
    char* p = bytes.data();
    const FontRecord& record = font.Record;
    const uint8_t head[] = {record.FontNumber, record.CharSetNumber, uint8_t(byteWide), uint8_t(widest),
                            uint8_t(bottom - 1)};
    std::memcpy(p, head, sizeof head);
    std::memcpy(p + sizeof head, record.Name.data(), record.Name.size());
    for (int c = 0; c < FontDocument::CharCount; ++c) {
        const CharEntry& entry = entries[size_t(c)];
        char* e = p + RecordSize + EntrySize * c;
        e[0] = char(entry.CWide);
        e[1] = char(entry.YS);
        e[2] = char(entry.YH);
    }

    log << QStringLiteral("Building Character Tables...");
    char* row = p + BitmapOffset;
    for (int c = 0; c < FontDocument::CharCount; ++c) {
        if (progress)
            progress(c);
        const CharEntry& entry = entries[size_t(c)];
        if (entry.CWide == 0)
            continue;
        for (int y = entry.YS; y < entry.YS + entry.YH; ++y, row += byteWide)
            for (int x = 0; x < 8 * byteWide; ++x)
                if (font.Dot(x, y, c) == FontDocument::Ink)
                    row[x / 8] = char(uint8_t(row[x / 8]) | (0x80 >> (x % 8)));
    }
    log << QStringLiteral("Compinsating for Base 1...") << QStringLiteral("Writing Font...");
    result.Bytes = bytes;
    return result;
}

FontRecord ReadRecord(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    FontRecord record;
    record.FontNumber = p[0];
    record.CharSetNumber = p[1];
    record.ByteWide = p[2];
    record.Pitch = p[3];
    record.High = p[4];
    std::memcpy(record.Name.data(), p + 5, record.Name.size());
    return record;
}

CharEntry ReadEntry(const QByteArray& bytes, int c)
{
    const auto* entry = reinterpret_cast<const uint8_t*>(bytes.constData()) + RecordSize + EntrySize * c;
    return {entry[0], entry[1], entry[2]};
}

QString Decode(const QByteArray& bytes, FontDocument& font, bool rowOneIsTop, const CharacterProgress& progress)
{
    const QString endOfFile =
        QStringLiteral("The font failed to load because the end of the file was encountered before the load "
                       "completed. The partially loaded font will be retained.");
    font.ClearFont();
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < RecordSize)
        return endOfFile;
    const FontRecord& record = font.Record = ReadRecord(bytes);
    font.Named = true;
    if (size < BitmapOffset)
        return endOfFile;

    const int shift = rowOneIsTop ? 1 : 0;
    const int byteWide = record.ByteWide;
    qsizetype pos = BitmapOffset;
    for (int c = 0; c < FontDocument::CharCount; ++c) {
        if (progress)
            progress(c);
        const auto [cWide, yS, yH] = ReadEntry(bytes, c);
        if (cWide != 0) {
            for (int r = 1; r <= yH; ++r, pos += byteWide) {
                if (size - pos < byteWide)
                    return endOfFile;
                const int y = yS + r - 1 - shift;
                for (int x = 0; x < 8 * byteWide; ++x) {
                    if (!(p[pos + x / 8] & (0x80 >> (x % 8))))
                        continue;
                    if (x > FontDocument::BufferMaxX || y < 0 || y > FontDocument::BufferMaxY) {
                        font.ClearFont();
                        return QStringLiteral("The font failed to load because of an invalid header. Please check "
                                              "your importing options and try again.");
                    }
                    font.Dot(x, y, c) = FontDocument::Ink;
                }
            }
        }
        if (yH != 0 && cWide != 0) {
            font.SetDefined(c, true);
            font.Width(c) = int16_t(std::min(cWide, FontDocument::Columns));
            font.Height(c) = int16_t(std::min(yH + yS - shift, FontDocument::Rows));
        }
    }
    return QString();
}

} // namespace HvfFile

namespace DeclareModule {

HvfFile::ExportResult ExportHVF(FontDocument& font, const QString& path, const HvfFile::ExportOptions& options,
                                const HvfFile::UndefineQuestion& undefineZeroHeight, const CharacterProgress& progress)
{
    HvfFile::ExportResult result = HvfFile::Encode(font, options, undefineZeroHeight, progress);
    if (result.Bytes.isEmpty())
        return result;
    platform::DurableFile file(path);
    if (!file.Replace(result.Bytes)) {
        result.Refusal = QStringLiteral("The font could not be written to %1: %2").arg(path, file.Reason());
        result.Bytes.clear();
        return result;
    }
    result.Log << QStringLiteral("Export Complete.");
    return result;
}

std::optional<QByteArray> ReadHVFFile(const QString& path)
{
    QString refusal;
    std::optional<QByteArray> bytes = platform::ReadRegularFile(path, HvfFile::LargestFile, refusal);
    if (!bytes)
        platform::MsgBox(QStringLiteral("The font file %1 could not be read: %2").arg(path, refusal),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    return bytes;
}

bool LoadHVFFile(FontDocument& font, const QByteArray& bytes, bool rowOneIsTop, const CharacterProgress& progress)
{
    font.FontPath.clear();
    // The imported font is in no font file yet; the save prompt guards it.
    font.FontChanged = true;
    const QString refusal = HvfFile::Decode(bytes, font, rowOneIsTop, progress);
    if (refusal.isEmpty())
        return true;
    platform::MsgBox(refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    return false;
}

} // namespace DeclareModule
