#pragma once
// Where the lines of a printed data window go: long lines broken into pieces
// that fit the width, and the pieces placed on pages one line height each.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace DataWindowLayout {

// The printed width of a text, in the unit of the other measures.
using WidthOf = std::function<double(const QString&)>;

// A line no narrower than maxWidth is cut into pieces no wider than it; a
// character wider than maxWidth on its own still gets a piece, so that the
// breaking always advances.
QStringList BreakLine(const QString& line, double maxWidth, const WidthOf& width);

struct PlacedLine {
    QString text;
    // 1-based page number.
    int32_t page = 1;
    // Top of the line within the page's body.
    double top = 0;
};

// Places every piece of every line; a page is full when the height taken
// exceeds bodyHeight, and the piece that overflowed starts the next page.
QList<PlacedLine> LayOut(const QStringList& lines, double maxWidth, double lineHeight, double bodyHeight,
                         const WidthOf& width);

} // namespace DataWindowLayout
