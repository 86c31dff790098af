// The command panel opens wide enough to show its entries whole.

#include "MainWindowFixture.h"

#include "mainwindow/CommandPanelWidth.h"

#include <QTreeWidget>

namespace {

TEST_F(MainWindowTest, TheCommandPanelShowsItsEntriesWhole)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QTreeWidget* panel = window->lstCommands;
    ASSERT_GE(panel->topLevelItemCount(), 1);
    panel->expandAll();
    QCoreApplication::processEvents();
    // What the view itself needs for its widest entry, indentation included.
    const int needed = static_cast<const QAbstractItemView*>(panel)->sizeHintForColumn(0);
    ASSERT_GT(needed, 0);
    EXPECT_GE(panel->viewport()->width(), needed);
    EXPECT_LE(panel->width(), window->width() / 2) << "the documents keep the larger part";
    Close(window);
}

TEST(CommandPanelWidthTest, WidenedToTheEntriesUpToHalfTheRoom)
{
    const struct {
        int kept;
        int needed;
        int room;
        int width;
    } cases[] = {
        {200, 260, 1000, 260}, // widened for the entries
        {300, 260, 1000, 300}, // a wider panel stays so
        {200, 700, 1000, 500}, // no more than half the room
        {600, 700, 1000, 600}, // a kept width beyond half is the user's
        {200, 0, 1000, 200},   // an empty panel
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandPanelWidth::Fitted(c.kept, c.needed, c.room), c.width) << c.kept << " " << c.needed;
}

} // namespace
