#pragma once
// A retained printout of the emulator window: the bytes received for one page,
// its image, its label and the progress items reported while it was made.

#include "ProgressList.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

// An item of the nine values of one progress report, in the report's order.
std::shared_ptr<clsProgressItem> MakeProgressItem(const QString& progress, const QString& command, int32_t bufferStart,
                                                  int32_t bufferEnd, int32_t bufferNumber, int32_t x1, int32_t y1,
                                                  int32_t x2, int32_t y2);

class clsPrintout {
public:
    clsPrintout();

    QString Name;

    // The list itself, shared with whoever holds it.
    const std::shared_ptr<ProgressList>& GetProgressList() const { return m_progress; }
    void SetProgressList(std::shared_ptr<ProgressList> list);

    void SetDataBuffer(const QByteArray& data) { m_data = data; }
    QByteArray LetDataBuffer() const { return m_data; }
    void SetImageBuffer(const QByteArray& image) { m_image = image; }
    QByteArray LetImageBuffer() const { return m_image; }

    int32_t LineCount = 0;
    // Bytes received for the page before the first the data buffer holds: the
    // emulator keeps a bounded record of a page and drops its front.
    qint64 DroppedDataBytes = 0;
    // The name as the printout list shows it: a cut record says so.
    QString ListName() const;
    const QString& GUID() const { return m_guid; }
    // About what the printout holds in memory: its bytes, image and items.
    qsizetype Bytes() const;

private:
    QString m_guid;
    std::shared_ptr<ProgressList> m_progress;
    QByteArray m_data;
    QByteArray m_image;
};
