#include "HvfPreview.h"

#include "platform/RegularFile.h"

namespace HvfPreview {

int Header::LineTotal() const
{
    int total = 0;
    for (const Entry& entry : Entries)
        total += entry.YH;
    return total;
}

std::optional<Header> ReadHeader(const QByteArray& bytes)
{
    if (bytes.size() < HvfFile::BitmapOffset)
        return std::nullopt;
    Header header;
    header.Record = HvfFile::ReadRecord(bytes);
    for (int c = 0; c < FontDocument::CharCount; ++c)
        header.Entries[size_t(c)] = HvfFile::ReadEntry(bytes, c);
    return header;
}

CharacterView DrawCharacter(const QByteArray& bytes, const Header& header, int c, bool rowOneIsTop)
{
    const int byteWide = header.Record.ByteWide;
    const int dots = 8 * byteWide;
    CharacterView view;
    view.Position = HvfFile::BitmapOffset;
    for (int lower = 0; lower < c; ++lower)
        if (header.Entries[size_t(lower)].CWide != 0)
            view.Position += qsizetype(header.Entries[size_t(lower)].YH) * byteWide;

    const Entry& entry = header.Entries[size_t(c)];
    for (int i = rowOneIsTop ? 2 : 1; i <= entry.YS; ++i)
        view.Lines << QString(dots, QLatin1Char('.')) + QStringLiteral("X <-Leading %1").arg(i);
    if (entry.CWide != 0) {
        if (bytes.size() - view.Position < qsizetype(entry.YH) * byteWide) {
            view.Failed = true;
            return view;
        }
        for (int r = 0; r < entry.YH; ++r) {
            const qsizetype row = view.Position + qsizetype(r) * byteWide;
            QString line;
            for (int n = 1; n <= dots; ++n) {
                const bool ink = uint8_t(bytes.at(row + (n - 1) / 8)) & (0x80 >> ((n - 1) % 8));
                const bool inside = n <= entry.CWide;
                line +=
                    ink ? (inside ? QChar(0x2588) : QLatin1Char('!')) : (inside ? QLatin1Char(' ') : QLatin1Char('.'));
            }
            view.Lines << line + QStringLiteral("X <-%1 - %2").arg(row + 1).arg(row + 1 + byteWide);
        }
    }
    view.Lines << QString(dots + 1, QLatin1Char('X'));
    return view;
}

QByteArray ReadFile(const QString& path)
{
    QString refusal;
    return platform::ReadRegularFile(path, HvfFile::LargestFile, refusal).value_or(QByteArray());
}

} // namespace HvfPreview
