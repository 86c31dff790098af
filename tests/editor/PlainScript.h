#pragma once
// The plainest form of what the script editor holds, to check the editor
// against: the text as one string with CR LF line breaks, and the undo history
// as the whole text after each step.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTextLayout>

#include <algorithm>

namespace qvtest {

class PlainScript {
public:
    explicit PlainScript(const QString& text) : m_text(text), m_steps{text} {}

    const QString& Text() const { return m_text; }

    // What a paste or a drop of text from another program puts in the script:
    // every line break (CR LF, LF or CR) as CR LF, and each line or paragraph
    // separator a line break of its own, as a paragraph separator has always been.
    static QString AsPasted(QStringView text)
    {
        QString result;
        result.reserve(text.size() + text.size() / 8);
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (text[at] == QChar::LineSeparator || text[at] == QChar::ParagraphSeparator) {
                result += u"\r\n";
                continue;
            }
            if (text[at] != u'\r' && text[at] != u'\n') {
                result += text[at];
                continue;
            }
            if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
                ++at;
            result += u"\r\n";
        }
        return result;
    }

    // True where no caret can be: between the CR and LF of a line break or
    // between the halves of a surrogate pair.
    bool Inside(qsizetype offset) const
    {
        return offset > 0 && offset < m_text.size() &&
               ((m_text[offset - 1] == u'\r' && m_text[offset] == u'\n') ||
                (m_text[offset - 1].isHighSurrogate() && m_text[offset].isLowSurrogate()));
    }
    // How many characters one step from the offset covers: a line break and a
    // surrogate pair count as one; none at the ends of the text.
    qsizetype StepBefore(qsizetype offset) const
    {
        if (offset <= 0)
            return 0;
        return offset >= 2 && Inside(offset - 1) ? 2 : 1;
    }
    qsizetype StepAfter(qsizetype offset) const
    {
        if (offset >= m_text.size())
            return 0;
        return Inside(offset + 1) ? 2 : 1;
    }

    // Where the line an offset is on starts, and where it ends before its line break.
    qsizetype LineStart(qsizetype offset) const
    {
        const qsizetype lineBreak = offset < 2 ? -1 : m_text.lastIndexOf(u"\r\n", offset - 2);
        return lineBreak < 0 ? 0 : lineBreak + 2;
    }
    qsizetype LineEnd(qsizetype offset) const
    {
        const qsizetype lineBreak = m_text.indexOf(u"\r\n", offset);
        return lineBreak < 0 ? m_text.size() : lineBreak;
    }

    // Where a word step from the offset goes: to the left (Ctrl+Left) or to
    // the right, as the text box steps in the line read whole, and over the
    // line break at a line's ends.
    qsizetype WordStep(qsizetype offset, bool forward) const
    {
        const qsizetype lineStart = LineStart(offset);
        const qsizetype lineEnd = LineEnd(offset);
        if (!forward && offset == lineStart)
            return std::max<qsizetype>(offset - 2, 0);
        if (forward && offset == lineEnd)
            return std::min(offset + 2, m_text.size());
        QTextLayout line(m_text.mid(lineStart, lineEnd - lineStart));
        const auto within = int(offset - lineStart);
        return lineStart + (forward ? line.nextCursorPosition(within, QTextLayout::SkipWords)
                                    : line.previousCursorPosition(within, QTextLayout::SkipWords));
    }

    // Changes the text; the change belongs to the step in progress.
    void Replace(qsizetype start, qsizetype length, const QString& with) { m_text.replace(start, length, with); }

    // The step in progress ends (a pause, a click, a key that ends a group of
    // typing): it is one undo step when it changed the text, and it ends what
    // could be redone.
    void EndStep()
    {
        if (m_text == m_steps.at(m_current))
            return;
        m_steps.resize(m_current + 1);
        m_steps.append(m_text);
        ++m_current;
    }
    void Undo()
    {
        EndStep();
        if (m_current > 0)
            m_text = m_steps.at(--m_current);
    }
    void Redo()
    {
        EndStep();
        if (m_current + 1 < m_steps.size())
            m_text = m_steps.at(++m_current);
    }
    qsizetype UndoCount() const { return m_current; }
    qsizetype RedoCount() const { return m_steps.size() - 1 - m_current; }

    // The line (from 0) an offset is on, and its column in that line.
    struct LineColumn {
        qsizetype line = 0;
        qsizetype column = 0;
    };
    LineColumn LineAndColumn(qsizetype offset) const
    {
        LineColumn at{0, offset};
        for (qsizetype lineBreak = m_text.indexOf(u"\r\n"); lineBreak >= 0 && lineBreak < offset;
             lineBreak = m_text.indexOf(u"\r\n", lineBreak + 2))
            at = {at.line + 1, offset - lineBreak - 2};
        return at;
    }

    // Block indent (Tab) or outdent (Shift+Tab) of a selection: a line break
    // ending it stays outside; indent puts a tab before each line (before the
    // first only where the selection starts a line), outdent takes one tab from
    // the start of each.
    void IndentBlock(qsizetype start, qsizetype length, bool outdent)
    {
        QString block = m_text.mid(start, length);
        if (block.endsWith(u"\r\n"))
            block.chop(2);
        const bool lineStart = start == 0 || (start >= 2 && QStringView(m_text).sliced(start - 2, 2) == u"\r\n");
        QStringList lines = block.split(QStringLiteral("\r\n"));
        for (qsizetype line = 0; line < lines.size(); ++line) {
            if (outdent && lines[line].startsWith(u'\t'))
                lines[line].remove(0, 1);
            else if (!outdent && (line > 0 || lineStart))
                lines[line].prepend(u'\t');
        }
        Replace(start, block.size(), lines.join(QStringLiteral("\r\n")));
    }

private:
    QString m_text;
    QStringList m_steps;
    qsizetype m_current = 0;
};

} // namespace qvtest
