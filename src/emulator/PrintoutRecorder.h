#pragma once
// Gathers the emulator's progress reports of the page being received and
// turns each finished page into a retained printout record.

#include "clsPrintout.h"

#include <QList>
#include <QTime>

#include <memory>

class PrintoutRecorder {
public:
    // What filing one report changed, for the window's lists.
    struct Filed {
        // The rows of the last finished page are to go first.
        bool StartedNewPage = false;
        // The page's first report: "(Incomplete Printout)" is to be listed.
        bool FirstOfPage = false;
        // Earlier items whose areas moved with a printed fixed page; a plain
        // list, which costs nothing while empty, as it is for nearly every report.
        QList<std::shared_ptr<clsProgressItem>> Moved;
        std::shared_ptr<clsProgressItem> Item;
    };

    Filed FileProgress(const QString& progress, const QString& command, int32_t bufferStart, int32_t bufferEnd,
                       int32_t bufferNumber, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The finished page with the items reported for it, named at the given
    // time; received lacks the page's first droppedBytes.
    std::shared_ptr<clsPrintout> FilePrintout(const QByteArray& image, const QByteArray& received, qint64 droppedBytes,
                                              int32_t scanLines, const QTime& finished);

    // The items of the page being received.
    const std::shared_ptr<ProgressList>& Current() const { return m_current; }
    // "(Incomplete Printout)" ends the printout list.
    bool IncompleteListed() const { return m_incompleteListed; }

    // "9:05:07 95mm 12 items": the time, the length in whole millimetres and the count of items.
    static QString PrintoutName(const QTime& finished, int32_t scanLines, qsizetype items);

private:
    std::shared_ptr<ProgressList> m_current = std::make_shared<ProgressList>();
    bool m_clearOnNextProgress = false;
    bool m_incompleteListed = false;
};
