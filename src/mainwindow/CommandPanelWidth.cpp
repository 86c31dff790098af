#include "mainwindow/CommandPanelWidth.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace CommandPanelWidth {
namespace {

int WidestEntry(const QTreeWidget& panel, const QTreeWidgetItem& parent, int depth)
{
    // The view pads each cell by the focus frame's margin on both sides, and one pixel more.
    const int padding = 2 * (panel.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &panel) + 1);
    int widest = 0;
    for (int i = 0; i < parent.childCount(); ++i) {
        const QTreeWidgetItem& entry = *parent.child(i);
        const int text = QFontMetrics(entry.font(0)).horizontalAdvance(entry.text(0));
        widest = std::max({widest, depth * panel.indentation() + text + padding, WidestEntry(panel, entry, depth + 1)});
    }
    return widest;
}

} // namespace

int Needed(const QTreeWidget& panel)
{
    const int outermost = panel.rootIsDecorated() ? 1 : 0;
    const int entries = WidestEntry(panel, *panel.invisibleRootItem(), outermost);
    if (entries == 0)
        return 0;
    return entries + 2 * panel.frameWidth() +
           panel.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, panel.verticalScrollBar());
}

int Fitted(int kept, int needed, int room) { return std::max(kept, std::min(needed, room / 2)); }

} // namespace CommandPanelWidth
