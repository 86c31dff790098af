#include "CrLfPositions.h"

#include "editor/DisplayLines.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

CrLfPositions::CrLfPositions(const QTextDocument& document) : m_document(document), m_lines(DisplayLines::Of(document))
{
}

int CrLfPositions::SplitsBefore(int blockNumber) const { return m_lines ? m_lines->SplitsBefore(blockNumber) : 0; }

int64_t CrLfPositions::CrLfStart(const QTextBlock& block) const
{
    // Every earlier line break is one character longer in the text, every display split one shorter.
    const int number = block.blockNumber();
    return int64_t(block.position()) + number - 2 * int64_t(SplitsBefore(number));
}

int32_t CrLfPositions::CrLfOffset(int position) const
{
    position = std::clamp(position, 0, m_document.characterCount() - 1);
    const QTextBlock block = m_document.findBlock(position);
    return int32_t(CrLfStart(block) + (position - block.position()));
}

int CrLfPositions::ToDocument(int64_t offset, Rounding rounding) const
{
    if (offset <= 0)
        return 0;
    // The last block that starts at or before the offset; block starts grow with the block number.
    int low = 0;
    int high = m_document.blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (CrLfStart(m_document.findBlockByNumber(mid)) <= offset)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = m_document.findBlockByNumber(low);
    const int textLength = block.length() - 1;
    const int64_t within = offset - CrLfStart(block);
    // A span that ends where a display line starts ends before the display
    // split, so that replacing it leaves the split where it is.
    if (rounding == Rounding::Up && within == 0 && m_lines && m_lines->IsContinuation(low))
        return block.position() - 1;
    if (within <= textLength)
        return block.position() + int(within);
    // Past the CR: the LF of the break, or beyond the end of the last block.
    if (rounding == Rounding::Up && block.next().isValid())
        return block.next().position();
    return block.position() + textLength;
}

CrLfPositions::Range CrLfPositions::DocumentRange(int32_t start, int32_t length) const
{
    const int from = ToDocument(start, Rounding::Down);
    const int to = ToDocument(int64_t(start) + std::max<int32_t>(length, 0), Rounding::Up);
    return {from, std::max(from, to)};
}

int32_t CrLfPositions::SelStart(const QTextCursor& cursor) const { return CrLfOffset(cursor.selectionStart()); }

int32_t CrLfPositions::SelLength(const QTextCursor& cursor) const
{
    return CrLfOffset(cursor.selectionEnd()) - CrLfOffset(cursor.selectionStart());
}

QString CrLfPositions::Text() const { return Text(0, m_document.characterCount() - 1, u"\r\n"); }

QString CrLfPositions::Text(int from, int to, QStringView lineBreak) const
{
    from = std::clamp(from, 0, m_document.characterCount() - 1);
    to = std::clamp(to, from, m_document.characterCount() - 1);
    QString text;
    text.reserve(CrLfOffset(to) - CrLfOffset(from));
    const QTextBlock last = m_document.findBlock(to);
    QTextBlock block = m_document.findBlock(from);
    for (int number = block.blockNumber();; block = block.next(), ++number) {
        const int start = std::max(from - block.position(), 0);
        const int end = block == last ? to - block.position() : block.length() - 1;
        text += QStringView(block.text()).sliced(start, end - start);
        if (block == last)
            return text;
        if (!m_lines || !m_lines->IsContinuation(number + 1))
            text += lineBreak;
    }
}

CrLfPositions::LineColumn CrLfPositions::LineAndColumn(int position) const
{
    position = std::clamp(position, 0, m_document.characterCount() - 1);
    const int number = m_document.findBlock(position).blockNumber();
    const QTextBlock first =
        m_lines ? m_document.findBlockByNumber(m_lines->LineStart(number)) : m_document.findBlock(position);
    return {number - SplitsBefore(number), int32_t(CrLfOffset(position) - CrLfStart(first))};
}

int32_t CrLfPositions::TextLength() const { return CrLfOffset(m_document.characterCount() - 1); }
