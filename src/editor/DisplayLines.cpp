#include "editor/DisplayLines.h"

#include "editor/CrLfPositions.h"

#include <QAbstractTextDocumentLayout>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

// Where to end a display line that could hold the text up to most: after a
// command's closing bracket or a space close before it, so that a display line
// ends where a reader expects; never before half the limit, nor between the
// halves of a surrogate pair.
qsizetype SplitPoint(QStringView text, qsizetype most)
{
    const qsizetype least = std::max(most - DisplayLines::kLimit / 8, DisplayLines::kLimit / 2);
    for (qsizetype at = most; at > least; --at) {
        const QChar previous = text[at - 1];
        if (previous == QLatin1Char('>') || previous == QLatin1Char(' '))
            return at;
    }
    return text[most - 1].isHighSurrogate() ? most - 1 : most;
}

bool IsLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// Whether the text put in place of the cursor's selection makes a line longer than the limit.
bool GrowsPastTheLimit(const QTextCursor& cursor, QStringView text)
{
    const QTextDocument& document = *cursor.document();
    const QTextBlock first = document.findBlock(cursor.selectionStart());
    const QTextBlock last = document.findBlock(cursor.selectionEnd());
    qsizetype line = cursor.selectionStart() - first.position();
    for (const QChar c : text)
        if (IsLineBreak(c))
            line = 0;
        else if (++line > DisplayLines::kLimit)
            return true;
    return line + last.position() + last.length() - 1 - cursor.selectionEnd() > DisplayLines::kLimit;
}

} // namespace

DisplayLines::DisplayLines(QTextDocument& document)
    : QObject(&document),
      m_document(document),
      m_blockCount(document.blockCount())
{
    // A document reports its changes only once it has a layout.
    (void)document.documentLayout();
    connect(&document, &QTextDocument::contentsChange, this, &DisplayLines::Record);
    connect(&document, &QTextDocument::contentsChanged, this, &DisplayLines::Settle);
}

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
    // A document without long lines needs no keeper until one could grow.
    QTextDocument& document = *cursor.document();
    DisplayLines* lines = Of(document) || GrowsPastTheLimit(cursor, text) ? &Attach(document) : nullptr;
    // One edit block: the document reports the change once, every split in it.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    qsizetype pending = 0;
    for (qsizetype lineStart = 0; lineStart < text.size();) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < text.size() && !IsLineBreak(text[lineEnd]))
            ++lineEnd;
        for (qsizetype at = lineStart; lineEnd - at > kLimit;) {
            at += SplitPoint(text.sliced(at), kLimit);
            cursor.insertText(text.sliced(pending, at - pending).toString());
            lines->m_splitsBeingMade.push_back(cursor.position());
            cursor.insertBlock();
            pending = at;
        }
        lineStart = lineEnd + 1;
    }
    cursor.insertText(text.sliced(pending).toString());
    cursor.endEditBlock();
}

bool DisplayLines::IsContinuation(const QTextBlock& block)
{
    const DisplayLines* lines = block.isValid() ? Of(*block.document()) : nullptr;
    return lines && lines->IsContinuation(block.blockNumber());
}

bool DisplayLines::IsContinuation(int blockNumber) const
{
    return std::binary_search(m_continuations.begin(), m_continuations.end(), blockNumber);
}

int DisplayLines::SplitsBefore(int blockNumber) const
{
    return int(std::upper_bound(m_continuations.begin(), m_continuations.end(), blockNumber) - m_continuations.begin());
}

int DisplayLines::LineStart(int blockNumber) const
{
    // The continuations up to this block end in a run of consecutive numbers,
    // the line's: the first of the run is the first whose distance to the
    // block equals the count of continuations between them.
    const std::ptrdiff_t end =
        std::upper_bound(m_continuations.begin(), m_continuations.end(), blockNumber) - m_continuations.begin();
    if (end == 0 || m_continuations[end - 1] != blockNumber)
        return blockNumber;
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = end - 1;
    while (low < high) {
        const std::ptrdiff_t mid = low + (high - low) / 2;
        if (blockNumber - m_continuations[mid] == end - 1 - mid)
            high = mid;
        else
            low = mid + 1;
    }
    return m_continuations[low] - 1;
}

void DisplayLines::Record(int position, int removed, int added)
{
    // Settling moves display splits only, and keeps their list itself.
    const int blocksBefore = std::exchange(m_blockCount, m_document.blockCount());
    if (m_settling)
        return;
    // The change replaced the breaks of the text it removed by the ones it
    // added: the blocks starting within it, after the block it starts in.
    const int lastPosition = m_document.characterCount() - 1;
    const int first = m_document.findBlock(std::clamp(position, 0, lastPosition)).blockNumber();
    const int end = m_document.findBlock(std::clamp(position + added, 0, lastPosition)).blockNumber();
    const int breaksAdded = end - first;
    const int breaksRemoved = std::max(0, blocksBefore - m_blockCount + breaksAdded);

    auto gone = std::upper_bound(m_continuations.begin(), m_continuations.end(), first);
    const auto kept = std::upper_bound(gone, m_continuations.end(), first + breaksRemoved);
    const int splitsRemoved = int(kept - gone);
    gone = m_continuations.erase(gone, kept);
    for (auto later = gone; later != m_continuations.end(); ++later)
        *later += breaksAdded - breaksRemoved;
    std::vector<int> made;
    for (const int at : m_splitsBeingMade)
        if (at >= position && at < position + added)
            made.push_back(m_document.findBlock(at + 1).blockNumber());
    m_splitsBeingMade.clear();
    std::sort(made.begin(), made.end());
    m_continuations.insert(gone, made.begin(), made.end());

    m_touchedFirst = m_touchedFirst < 0 ? first : std::min(m_touchedFirst, first);
    m_touchedLast = std::max(m_touchedLast, end);
    // A break of the text counts two characters, a display split none.
    const int removedText = removed + breaksRemoved - 2 * splitsRemoved;
    const int addedText = added + breaksAdded - 2 * int(made.size());
    if (removedText != 0 || addedText != 0)
        emit TextChanged(CrLfPositions(m_document).CrLfOffset(position), removedText, addedText);
}

void DisplayLines::Settle()
{
    if (m_settling || m_touchedFirst < 0)
        return;
    const QScopedValueRollback<bool> settling(m_settling, true);
    const int lastBlock = m_document.blockCount() - 1;
    int last = std::min(m_touchedLast + 1, lastBlock);
    const int first = std::min(m_touchedFirst, last);
    m_touchedFirst = m_touchedLast = -1;
    for (int number = first; number <= last;)
        number = SettleBlock(number, last);
    if (!m_settle.isNull()) {
        m_settle.endEditBlock();
        m_settle = QTextCursor();
    }
}

QTextCursor& DisplayLines::Settling()
{
    // The views hear of all that settling moves as one change, and lay out
    // again only what they show of it.
    if (m_settle.isNull()) {
        m_settle = QTextCursor(&m_document);
        m_settle.beginEditBlock();
    }
    return m_settle;
}

int DisplayLines::SettleBlock(int number, int& last)
{
    const QTextBlock block = m_document.findBlockByNumber(number);
    const int length = block.length() - 1;
    const bool continued = IsContinuation(number + 1);
    const int nextLength = continued ? block.next().length() - 1 : 0;
    if (length > kLimit) {
        // What is over the limit goes on to the start of the next display line
        // of the text line where that has room for it. Else it starts a display
        // line of its own, when it is long enough for one; when it is not, the
        // line is cut in two of at least half the limit each, so that typing
        // on costs no carry through every full display line after it.
        const QString text = block.text();
        const int cut = int(SplitPoint(text, kLimit));
        const int over = length - cut;
        if (continued && nextLength + over <= kLimit) {
            MoveSplit(number + 1, cut);
        } else {
            const bool halves = continued && over < kLimit / 2;
            Split(block.position() + (halves ? int(SplitPoint(text, length - kLimit / 2)) : cut));
            ++last;
        }
        last = std::max(last, number + 1);
        return number + 1;
    }
    // Display lines that fit in one are one, and a display line under half the
    // limit takes in as much of the next as leaves that one at least half the
    // limit when more follow it.
    if (IsContinuation(number) && block.previous().length() - 1 + length <= kLimit) {
        Join(number);
        --last;
        return number - 1;
    }
    if (continued && length + nextLength <= kLimit) {
        Join(number + 1);
        last = std::max(last - 1, number);
        return number;
    }
    if (continued && length < kLimit / 2) {
        const int together = length + nextLength;
        const QString text = block.text() + block.next().text();
        MoveSplit(number + 1, int(SplitPoint(text, IsContinuation(number + 2) ? together - kLimit / 2 : kLimit)));
    }
    return number + 1;
}

void DisplayLines::Split(int position)
{
    QTextCursor& cursor = Settling();
    cursor.setPosition(position);
    cursor.insertBlock();
    const int number = cursor.blockNumber();
    const auto later = std::lower_bound(m_continuations.begin(), m_continuations.end(), number);
    for (auto shifted = later; shifted != m_continuations.end(); ++shifted)
        ++*shifted;
    m_continuations.insert(later, number);
}

void DisplayLines::Join(int blockNumber)
{
    const int start = m_document.findBlockByNumber(blockNumber).position();
    QTextCursor& cursor = Settling();
    cursor.setPosition(start - 1);
    cursor.deleteChar();
    const auto gone = std::lower_bound(m_continuations.begin(), m_continuations.end(), blockNumber);
    for (auto shifted = m_continuations.erase(gone); shifted != m_continuations.end(); ++shifted)
        --*shifted;
}

void DisplayLines::MoveSplit(int blockNumber, int at)
{
    const QTextBlock before = m_document.findBlockByNumber(blockNumber - 1);
    const int start = before.position();
    QTextCursor& cursor = Settling();
    cursor.setPosition(start + before.length() - 1);
    cursor.deleteChar();
    cursor.setPosition(start + at);
    cursor.insertBlock();
}
