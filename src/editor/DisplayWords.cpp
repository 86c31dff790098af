#include "editor/DisplayWords.h"

#include "editor/DisplayLines.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

// How many characters beside a word step found in a piece of a line must be
// read with it for the step to be the one in the whole line.
constexpr int kContext = 16;

// Display lines of one text line, read as the text they show.
class Stretch {
public:
    Stretch(const QTextBlock& first, const QTextBlock& last)
    {
        for (QTextBlock block = first;; block = block.next()) {
            m_blocks.push_back(block);
            m_starts.push_back(int(m_text.size()));
            m_text += block.text();
            if (block == last)
                break;
        }
    }

    const QString& Text() const { return m_text; }
    // The index in the text of a position in one of the display lines.
    int Index(int position) const
    {
        std::size_t at = m_blocks.size() - 1;
        while (m_blocks[at].position() > position)
            --at;
        return m_starts[at] + position - m_blocks[at].position();
    }
    // The document position of an index: at a split, where the display line
    // after it starts or where the one before it ends.
    int Position(int index, bool afterSplit) const
    {
        std::size_t at = 0;
        while (at + 1 < m_starts.size() && (m_starts[at + 1] < index || (afterSplit && m_starts[at + 1] == index)))
            ++at;
        return m_blocks[at].position() + index - m_starts[at];
    }

private:
    std::vector<QTextBlock> m_blocks;
    std::vector<int> m_starts;
    QString m_text;
};

bool Continues(const QTextBlock& block) { return DisplayLines::IsContinuation(block.next()); }

// The block count blocks before or after the block, not past its text line's ends.
QTextBlock Before(QTextBlock block, int count)
{
    for (; count > 0 && DisplayLines::IsContinuation(block); --count)
        block = block.previous();
    return block;
}
QTextBlock After(QTextBlock block, int count)
{
    for (; count > 0 && Continues(block); --count)
        block = block.next();
    return block;
}

} // namespace

namespace DisplayWords {

int Previous(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    // At the start of a text line the step goes to the end of the one before.
    if (position == block.position() && !DisplayLines::IsContinuation(block))
        return std::max(position - 1, 0);
    // The display lines read grow toward the start of the text line until the
    // step lands far enough inside them to be the one the whole line gives.
    for (int count = 1;; count *= 2) {
        const QTextBlock first = Before(block, count);
        const Stretch stretch(first, After(block, 1));
        const int index =
            QTextLayout(stretch.Text()).previousCursorPosition(stretch.Index(position), QTextLayout::SkipWords);
        if (index >= kContext || !DisplayLines::IsContinuation(first))
            return stretch.Position(index, true);
    }
}

int Next(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    // At the end of a text line the step goes to the start of the next.
    if (position == block.position() + block.length() - 1 && !Continues(block))
        return std::min(position + 1, document.characterCount() - 1);
    for (int count = 1;; count *= 2) {
        const QTextBlock last = After(block, count);
        const Stretch stretch(Before(block, 1), last);
        const int index =
            QTextLayout(stretch.Text()).nextCursorPosition(stretch.Index(position), QTextLayout::SkipWords);
        if (index <= stretch.Text().size() - kContext || !Continues(last))
            return stretch.Position(index, false);
    }
}

} // namespace DisplayWords
