#pragma once
// Converts between positions in a QTextDocument, where a line break is one
// character, and offsets into the document's text with CR LF line breaks, as
// scripts, selections, error locations and undo steps count them. A display
// split of an over-long line (DisplayLines) is no character of the text.

#include <QString>
#include <QStringView>

#include <cstdint>

class DisplayLines;
class QTextBlock;
class QTextCursor;
class QTextDocument;

class CrLfPositions {
public:
    explicit CrLfPositions(const QTextDocument& document);

    // Offset of a document position; positions out of range are clamped.
    int32_t CrLfOffset(int position) const;
    // Document range of a CR LF span. An end inside a CR LF pair takes the
    // whole line break, a start inside one begins before it; a span takes no
    // display split at its ends. Out-of-range values are clamped to the text.
    struct Range {
        int start;
        int end;
    };
    Range DocumentRange(int32_t start, int32_t length) const;
    int DocumentPosition(int32_t offset) const { return DocumentRange(offset, 0).start; }

    // The selection of a cursor of this document, in CR LF offsets.
    int32_t SelStart(const QTextCursor& cursor) const;
    int32_t SelLength(const QTextCursor& cursor) const;

    // The whole text with CR LF line breaks, and its length.
    QString Text() const;
    int32_t TextLength() const;
    // The text between two document positions, its line breaks as given.
    QString Text(int from, int to, QStringView lineBreak) const;

    // The line of the text (from 0) that a document position is on, and its column in that line.
    struct LineColumn {
        int32_t line;
        int32_t column;
    };
    LineColumn LineAndColumn(int position) const;

private:
    enum class Rounding { Down, Up };
    int ToDocument(int64_t offset, Rounding rounding) const;
    // Where a block starts in the CR LF text.
    int64_t CrLfStart(const QTextBlock& block) const;
    int SplitsBefore(int blockNumber) const;

    const QTextDocument& m_document;
    const DisplayLines* m_lines;
};
