#pragma once
// How wide the command panel is: wide enough to show its entries whole.

class QTreeWidget;

namespace CommandPanelWidth {

// The width that shows every entry, collapsed or not, without cutting it:
// the entry's indentation and text, the frame and a vertical scroll bar.
int Needed(const QTreeWidget& panel);

// The panel's width from the kept one: widened to what the entries need, but
// never beyond half the room, so that the documents keep theirs.
int Fitted(int kept, int needed, int room);

} // namespace CommandPanelWidth
