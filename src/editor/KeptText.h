#pragma once
// The copy of a text that an undo history compares changes against, kept in
// pieces of bounded length with an index of their lengths: replacing or
// reading a span copies the span and the pieces it begins and ends in, never
// the text after it, so a step costs what it changed wherever it is.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

class KeptText {
public:
    // Pieces are cut to this length and split when they grow past twice it.
    static constexpr qsizetype kPiece = 1024;

    void Assign(QStringView text);
    int32_t Size() const { return int32_t(m_size); }
    // A start out of range is taken as the nearest end of the text, and so is an end.
    QString Mid(int32_t from, int32_t length) const;
    QString Text() const { return Mid(0, Size()); }
    // Replaces length characters from `from` by `with`.
    void Replace(int32_t from, int32_t length, QStringView with);

    // How many characters its reads and changes have copied: a check holds a
    // change of the history to what it changed by this count.
    int64_t CharactersCopied() const { return m_copied; }

private:
    // Where an offset falls: the piece and the offset within it. An offset
    // at a piece's end is its end, not the next piece's start.
    struct Place {
        qsizetype piece;
        qsizetype within;
    };
    Place Locate(qsizetype offset) const;
    // Puts the pieces of a region in place of the pieces [first, last].
    void Splice(qsizetype first, qsizetype last, QString region);
    void BuildIndex();
    void AddToIndex(qsizetype piece, qsizetype delta);

    std::vector<QString> m_pieces;
    // A Fenwick tree of the pieces' lengths, 1-based.
    std::vector<qsizetype> m_index;
    qsizetype m_size = 0;
    mutable int64_t m_copied = 0;
};
