#include "PrintoutView.h"

#include "clsEmulator.h"

#include <algorithm>
#include <cmath>

namespace PrintoutView {

QString RowPrefix(int32_t bufferNumber)
{
    switch (bufferNumber) {
    case clsEmulator::KindTextBufferWarning:
    case clsEmulator::KindTextBuffer:
    case clsEmulator::KindFixedText:
        return QStringLiteral("T ");
    default:
        return QString();
    }
}

QString StartText(const clsProgressItem& item)
{
    return item.BufferStart == -1 ? QStringLiteral("N/A")
                                  : RowPrefix(item.BufferNumber) + QString::number(item.BufferStart);
}

QString EndText(const clsProgressItem& item)
{
    return item.BufferStart == -1 ? QStringLiteral("N/A")
                                  : RowPrefix(item.BufferNumber) + QString::number(item.BufferEnd);
}

int32_t RowColor(int32_t bufferNumber)
{
    switch (bufferNumber) {
    case clsEmulator::KindTextBufferWarning:
    case clsEmulator::KindWarning:
    case clsEmulator::KindUnknown:
        return 0x0000FF;
    case clsEmulator::KindTextBuffer:
    case clsEmulator::KindFixedText:
        return 0xFF0000;
    case clsEmulator::KindNote:
        return 0x2B8229;
    case clsEmulator::KindConsequence:
        return 0x0D679A;
    default:
        return -1;
    }
}

int HighlightTop(int32_t y1, int32_t y2, int viewHeight, int printoutHeight)
{
    const int half = viewHeight / 2;
    if (y1 <= half)
        return 0;
    if (int64_t(y2) - y1 > viewHeight)
        return -y1;
    const int64_t centred = int64_t(half) - y1;
    if (centred + printoutHeight < viewHeight)
        return viewHeight - printoutHeight;
    return int(centred);
}

int ScrolledOffset(int pictureSize, int viewSize, int value)
{
    return -int((int64_t(pictureSize) - viewSize) * value / kScrollRange);
}

int ScrollValue(int offset, int pictureSize, int viewSize)
{
    const int64_t room = int64_t(pictureSize) - viewSize;
    if (room == 0)
        return 0;
    const double value = std::nearbyint(-double(offset) * kScrollRange / double(room));
    return int(std::clamp(value, 0.0, double(kScrollRange)));
}

int HitTest(const ProgressList& items, int selected, int x, int y)
{
    for (int i = 0; i < items.size(); ++i) {
        const clsProgressItem& item = *items[i];
        if (i != selected && item.X1 < x && x < item.X2 && item.Y1 < y && y < item.Y2)
            return i;
    }
    return -1;
}

// The bars are decided against the view's own height, so that a printout taller
// than the view can always be scrolled to its end.
Layout Arrange(const LayoutInput& in)
{
    Layout out;
    const int W = in.Inner.width();
    const int progress = in.ShowProgress ? in.Progress : 0;
    const int splitter = in.ShowProgress ? in.Splitter : 0;
    int viewHeight = in.Inner.height() - progress - splitter - in.TopRow;
    bool horizontal = in.Picture.width() > W;
    bool vertical = in.Picture.height() > viewHeight;
    if (horizontal && in.Picture.height() > viewHeight - in.HorizontalBar)
        vertical = true;
    if (vertical && in.Picture.width() > W - in.VerticalBar)
        horizontal = true;
    int viewWidth = W;
    if (horizontal)
        viewHeight -= in.HorizontalBar;
    if (vertical)
        viewWidth -= in.VerticalBar;
    if (viewHeight < 0 || viewWidth < 0) {
        out.Shortfall = QSize(std::max(0, -viewWidth), std::max(0, -viewHeight));
        return out;
    }
    out.View = QRect(0, in.TopRow, viewWidth, viewHeight);
    if (vertical)
        out.VerticalBar = QRect(viewWidth, in.TopRow, in.VerticalBar, viewHeight);
    if (horizontal)
        out.HorizontalBar = QRect(0, in.TopRow + viewHeight, viewWidth, in.HorizontalBar);
    const int splitterTop = in.TopRow + viewHeight + (horizontal ? in.HorizontalBar : 0);
    out.Splitter = QRect(0, splitterTop, W, splitter);
    out.Commands = QRect(0, splitterTop + splitter, W, progress);
    return out;
}

} // namespace PrintoutView
