#include "PrintoutRecorder.h"

#include "clsEmulator.h"

PrintoutRecorder::Filed PrintoutRecorder::FileProgress(const QString& progress, const QString& command,
                                                       int32_t bufferStart, int32_t bufferEnd, int32_t bufferNumber,
                                                       int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Filed filed;
    filed.StartedNewPage = m_clearOnNextProgress;
    m_clearOnNextProgress = false;
    if (bufferNumber == clsEmulator::KindFixedPrint) {
        // Areas drawn into the fixed page are relative to it until it is printed.
        for (const auto& earlier : *m_current) {
            if (earlier->FixedPageUpdated)
                continue;
            earlier->FixedPageUpdated = true;
            const int32_t kind = earlier->BufferNumber;
            if (kind != clsEmulator::KindUnknown && kind != clsEmulator::KindFixedText &&
                kind != clsEmulator::KindFixedDrawing)
                continue;
            earlier->X1 += x1;
            earlier->X2 += x1;
            earlier->Y1 += y1;
            earlier->Y2 += y1;
            filed.Moved.append(earlier);
        }
    }
    filed.FirstOfPage = !m_incompleteListed;
    m_incompleteListed = true;
    filed.Item = MakeProgressItem(progress, command, bufferStart, bufferEnd, bufferNumber, x1, y1, x2, y2);
    m_current->append(filed.Item);
    return filed;
}

// Each page keeps its own items: the next page starts a list of its own, even
// when no report comes for it.
std::shared_ptr<clsPrintout> PrintoutRecorder::FilePrintout(const QByteArray& image, const QByteArray& received,
                                                            qint64 droppedBytes, int32_t scanLines,
                                                            const QTime& finished)
{
    auto printout = std::make_shared<clsPrintout>();
    printout->SetProgressList(m_current);
    printout->SetDataBuffer(received);
    printout->DroppedDataBytes = droppedBytes;
    printout->SetImageBuffer(image);
    printout->LineCount = scanLines;
    printout->Name = PrintoutName(finished, scanLines, m_current->Total());
    m_current = std::make_shared<ProgressList>();
    m_incompleteListed = false;
    m_clearOnNextProgress = true;
    return printout;
}

QString PrintoutRecorder::PrintoutName(const QTime& finished, int32_t scanLines, qsizetype items)
{
    return finished.toString(QStringLiteral("h:mm:ss")) + QLatin1Char(' ') +
           QString::number(scanLines / clsEmulator::FeedStepsPerMM()) + QStringLiteral("mm ") + QString::number(items) +
           QStringLiteral(" items");
}
