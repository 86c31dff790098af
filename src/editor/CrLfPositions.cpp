#include "CrLfPositions.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Where a block starts in the CR LF text: every earlier block ended with one extra character.
int64_t CrLfStart(const QTextBlock& block) { return int64_t(block.position()) + block.blockNumber(); }
} // namespace

CrLfPositions::CrLfPositions(const QTextDocument& document) : m_document(document) {}

int32_t CrLfPositions::CrLfOffset(int position) const
{
    position = std::clamp(position, 0, m_document.characterCount() - 1);
    return int32_t(position + m_document.findBlock(position).blockNumber());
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

QString CrLfPositions::Text() const
{
    QString text;
    text.reserve(TextLength());
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        if (block != m_document.begin())
            text += kCrLf;
        text += block.text();
    }
    return text;
}

int32_t CrLfPositions::TextLength() const { return CrLfOffset(m_document.characterCount() - 1); }
