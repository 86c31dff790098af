#pragma once
// The arithmetic of the emulator window's printout view and command list: row
// texts and colours, where a highlighted area scrolls to, which area a click
// hits, and how the window shares its room among its parts.

#include "clsPrintout.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace PrintoutView {

// Scroll bars run over this range whatever the printout's size.
constexpr int kScrollRange = 1000;

// "T " for positions in the text buffer, else empty.
QString RowPrefix(int32_t bufferNumber);
// The texts of the columns "Start " and "End".
QString StartText(const clsProgressItem& item);
QString EndText(const clsProgressItem& item);
// The row's colour as a stored RGB number (red in the low byte), or -1 for the list's own.
int32_t RowColor(int32_t bufferNumber);

// The picture's top, in the view, that brings an area from line y1 to y2 into
// a view of viewHeight pixels showing a printout of printoutHeight pixels.
int HighlightTop(int32_t y1, int32_t y2, int viewHeight, int printoutHeight);
// The picture's top or left for a scroll value.
int ScrolledOffset(int pictureSize, int viewSize, int value);
// The scroll value that stands for a picture's top or left, within the range.
int ScrollValue(int offset, int pictureSize, int viewSize);

// The first item, in list order, whose area holds the point strictly and which is
// not the selected one; -1 when none.
int HitTest(const ProgressList& items, int selected, int x, int y);

struct LayoutInput {
    QSize Inner;      // the window's inner size
    QSize Picture;    // the printout's size
    int TopRow = 0;   // the row of controls
    int Splitter = 0; // the splitter's height while the progress pane is shown
    int Progress = 0; // the progress pane's height while shown
    bool ShowProgress = true;
    int HorizontalBar = 0; // the horizontal scroll bar's height
    int VerticalBar = 0;   // the vertical scroll bar's width
};

struct Layout {
    // The window is smaller than its fixed parts: it is to grow by this much first.
    QSize Shortfall;
    QRect View;
    QRect VerticalBar;   // empty when hidden
    QRect HorizontalBar; // empty when hidden
    QRect Splitter;
    QRect Commands;
};

Layout Arrange(const LayoutInput& in);

} // namespace PrintoutView
