#include "editor/DisplayLines.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// What a continuing block carries; new blocks, and the rest of a block split
// by a typed line break, carry nothing.
class ContinuationMark final : public QTextBlockUserData {};

// Splits near the limit after a command's closing bracket or a space where one
// is close, so that a display line ends where a reader expects; never between
// the halves of a surrogate pair.
qsizetype SplitPoint(QStringView text, qsizetype from)
{
    const qsizetype limit = from + DisplayLines::kLimit;
    for (qsizetype at = limit; at > limit - DisplayLines::kLimit / 8; --at) {
        const QChar previous = text[at - 1];
        if (previous == QLatin1Char('>') || previous == QLatin1Char(' '))
            return at;
    }
    return text[limit - 1].isHighSurrogate() ? limit - 1 : limit;
}

bool IsLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

} // namespace

DisplayLines::DisplayLines(QTextDocument& document) : QObject(&document), m_document(document) {}

DisplayLines& DisplayLines::Attach(QTextDocument& document)
{
    if (auto* lines = document.findChild<DisplayLines*>(QString(), Qt::FindDirectChildrenOnly))
        return *lines;
    return *new DisplayLines(document);
}

const DisplayLines* DisplayLines::Of(const QTextDocument& document)
{
    return document.findChild<const DisplayLines*>(QString(), Qt::FindDirectChildrenOnly);
}

void DisplayLines::Insert(QTextCursor& cursor, QStringView text)
{
    // One edit block: the document reports the change once, with every mark in place.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    DisplayLines* lines = nullptr;
    qsizetype pending = 0;
    for (qsizetype lineStart = 0; lineStart < text.size();) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < text.size() && !IsLineBreak(text[lineEnd]))
            ++lineEnd;
        for (qsizetype at = lineStart; lineEnd - at > kLimit;) {
            at = SplitPoint(text, at);
            cursor.insertText(text.sliced(pending, at - pending).toString());
            cursor.insertBlock();
            cursor.block().setUserData(new ContinuationMark);
            pending = at;
            if (!lines)
                lines = &Attach(*cursor.document());
        }
        lineStart = lineEnd + 1;
    }
    cursor.insertText(text.sliced(pending).toString());
    if (lines)
        lines->m_revision = -1;
    cursor.endEditBlock();
}

bool DisplayLines::IsContinuation(const QTextBlock& block)
{
    return dynamic_cast<const ContinuationMark*>(block.userData()) != nullptr;
}

int DisplayLines::SplitsBefore(int blockNumber) const
{
    if (m_revision != m_document.revision()) {
        m_continuations.clear();
        int number = 0;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next(), ++number)
            if (IsContinuation(block))
                m_continuations.push_back(number);
        m_revision = m_document.revision();
    }
    return int(std::upper_bound(m_continuations.begin(), m_continuations.end(), blockNumber) - m_continuations.begin());
}
