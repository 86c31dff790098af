#include "clsPrintout.h"

#include "core/GeneralUtilities.h"

clsPrintout::clsPrintout() : m_guid(mdlGeneral::GetGUID()), m_progress(std::make_shared<ProgressList>()) {}

qsizetype clsPrintout::Bytes() const
{
    // An item with its two short texts and its shared pointer's control block.
    constexpr qsizetype kItemBytes = 256;
    return m_data.size() + m_image.size() + m_progress->size() * kItemBytes;
}

QString clsPrintout::ListName() const
{
    if (DroppedDataBytes <= 0)
        return Name;
    return Name + QStringLiteral(" (record cut: first %1 bytes not kept)").arg(mdlGeneral::CountText(DroppedDataBytes));
}

void clsPrintout::SetProgressList(std::shared_ptr<ProgressList> list)
{
    m_progress = list ? std::move(list) : std::make_shared<ProgressList>();
}

std::shared_ptr<clsProgressItem> MakeProgressItem(const QString& progress, const QString& command, int32_t bufferStart,
                                                  int32_t bufferEnd, int32_t bufferNumber, int32_t x1, int32_t y1,
                                                  int32_t x2, int32_t y2)
{
    return std::make_shared<clsProgressItem>(
        clsProgressItem{progress, command, bufferStart, bufferEnd, bufferNumber, x1, y1, x2, y2, false});
}
