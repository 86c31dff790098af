#pragma once
// Over-long script lines shown split into display lines of bounded length.
// The editor lays a paragraph out in time that grows faster than its length,
// and again on every keystroke, so a line of megabytes would stop the window:
// the view holds such a line as several blocks instead. A block that continues
// the line before it carries a mark, and the break in front of it is no text;
// CrLfPositions counts it as nothing, so what is saved, sent, searched or
// undone is the line whole.

#include <QObject>
#include <QStringView>

#include <vector>

class QTextBlock;
class QTextCursor;
class QTextDocument;

class DisplayLines final : public QObject {
    Q_OBJECT
public:
    // Lines longer than this many characters are shown split.
    static constexpr qsizetype kLimit = 2048;

    // Replaces the cursor's selection by text (CR LF, LF or CR line breaks) as
    // one edit, its over-long lines split for display; the cursor ends after it.
    static void Insert(QTextCursor& cursor, QStringView text);
    // True when the break before the block is a display split, not a line break of the text.
    static bool IsContinuation(const QTextBlock& block);
    // The display splits of a document, or null when it never had any.
    static const DisplayLines* Of(const QTextDocument& document);

    // How many display splits come before the text of the block with this number.
    int SplitsBefore(int blockNumber) const;

private:
    explicit DisplayLines(QTextDocument& document);
    static DisplayLines& Attach(QTextDocument& document);

    const QTextDocument& m_document;
    // The numbers of the continuing blocks, as of the document's revision.
    mutable std::vector<int> m_continuations;
    mutable int m_revision = -1;
};
