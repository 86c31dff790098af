// The command panel opens wide enough to show its entries whole.

#include <gtest/gtest.h>

#include "mainwindow/CommandPanelWidth.h"

namespace {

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
