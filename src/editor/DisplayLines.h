#pragma once
// Over-long script lines shown split into display lines of bounded length.
// The editor lays a paragraph out in time that grows faster than its length,
// and again on every keystroke, so a line of megabytes would stop the window:
// the view holds such a line as several blocks instead. The break in front of
// a block that continues the line before it is no text; CrLfPositions counts
// it as nothing, so what is saved, sent, searched or undone is the line whole.
//
// Which breaks are display splits is kept here, beside the document, and
// follows every change the document reports, whoever makes it: a break that
// an edit takes away is gone, one it adds is a line break of the text unless
// this class put it in. After each edit the lines it touched are settled, so
// that every display line but a text line's last holds between half the limit
// and the limit, as when the text was opened, and no empty display line shows
// a line that is not in the text: what grows a display line past the limit
// goes on to the next display line of its text line, display lines that fit
// in one become one, and one fallen under half the limit takes from the next.
// Settling costs what the edit touched, never the whole line.

#include <QObject>
#include <QStringView>
#include <QTextCursor>

#include <cstdint>
#include <vector>

class QTextBlock;
class QTextDocument;

class DisplayLines final : public QObject {
    Q_OBJECT
public:
    // Lines longer than this many characters are shown split.
    static constexpr qsizetype kLimit = 2048;

    // Keeps the document's display lines from now on; the document's lines
    // must be within the limit, and its breaks all breaks of the text.
    static DisplayLines& Attach(QTextDocument& document);
    // The display splits of a document, or null when it never had any and was never attached.
    static const DisplayLines* Of(const QTextDocument& document);

    // Replaces the cursor's selection by text (CR LF, LF or CR line breaks) as
    // one edit, its over-long lines split for display; the cursor ends after it.
    static void Insert(QTextCursor& cursor, QStringView text);
    // True when the break before the block is a display split, not a line break of the text.
    static bool IsContinuation(const QTextBlock& block);

    bool IsContinuation(int blockNumber) const;
    // How many display splits come before the text of the block with this number.
    int SplitsBefore(int blockNumber) const;
    // The number of the block where the line of the text that this block shows part of begins.
    int LineStart(int blockNumber) const;

signals:
    // The text, as CrLfPositions reads it, changed: removed characters from
    // offset on were replaced by added ones. Display splits change no text and
    // are not reported.
    void TextChanged(int32_t offset, int32_t removed, int32_t added);

private:
    explicit DisplayLines(QTextDocument& document);

    void Record(int position, int removed, int added);
    void Settle();
    // Settles one display line, the last to look at moved with the blocks
    // made or joined; the number of the block to look at next.
    int SettleBlock(int number, int& last);
    // The cursor settling edits with, in one edit block from its first edit on.
    QTextCursor& Settling();
    // Shows the text from the position on a new display line.
    void Split(int position);
    // Removes the display split before the block.
    void Join(int blockNumber);
    // Moves the display split before the block to the given offset from the
    // start of the display line before it, counted without the split.
    void MoveSplit(int blockNumber, int at);

    QTextDocument& m_document;
    int m_blockCount;
    // The numbers of the continuing blocks, ascending.
    std::vector<int> m_continuations;
    // Where Insert is putting in display splits, in the edit being made.
    std::vector<int> m_splitsBeingMade;
    // The blocks the last edits touched and that wait to be settled.
    int m_touchedFirst = -1;
    int m_touchedLast = -1;
    bool m_settling = false;
    QTextCursor m_settle;
};
