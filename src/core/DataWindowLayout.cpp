#include "DataWindowLayout.h"

namespace DataWindowLayout {

QStringList BreakLine(const QString& line, double maxWidth, const WidthOf& width)
{
    if (width(line) < maxWidth)
        return {line};
    QStringList pieces;
    QString piece;
    for (const QChar character : line) {
        if (!piece.isEmpty() && width(piece + character) > maxWidth) {
            pieces.append(piece);
            piece.clear();
        }
        piece += character;
    }
    if (!piece.isEmpty() || pieces.isEmpty())
        pieces.append(piece);
    return pieces;
}

QList<PlacedLine> LayOut(const QStringList& lines, double maxWidth, double lineHeight, double bodyHeight,
                         const WidthOf& width)
{
    QList<PlacedLine> placed;
    int32_t page = 1;
    double taken = 0;
    for (const QString& line : lines) {
        for (const QString& piece : BreakLine(line, maxWidth, width)) {
            taken += lineHeight;
            if (taken > bodyHeight) {
                ++page;
                taken = lineHeight;
            }
            placed.append({piece, page, taken - lineHeight});
        }
    }
    return placed;
}

} // namespace DataWindowLayout
