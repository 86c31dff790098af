#include "editor/MDITabStrip.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

using Reaction = MDITabStrip::Reaction;
using WindowId = MDITabStrip::WindowId;

// Ten documents whose captions measure 84 pixels, so that every tab is 100 wide.
class MDITabStripTest : public ::testing::Test {
protected:
    void Open(int count, int width, WindowId active = 1)
    {
        QList<WindowId> windows;
        for (WindowId w = 1; w <= WindowId(count); ++w)
            windows.append(w);
        strip.RefreshWindowList(windows);
        Relayout(width, active);
    }
    MDITabStrip::WindowChange Relayout(int width, WindowId active)
    {
        m_width = width;
        return strip.Layout(width, active, [this](WindowId w, bool) { return captions.value(w, 84); });
    }
    QPoint CentreOf(int position) const
    {
        const QRect r = strip.TabRect(position);
        return QPoint(r.center().x() - strip.ScrollOffset(), r.center().y());
    }
    QPoint Centre(MDITabStrip::Button button) const { return strip.ButtonRect(button).center(); }

    MDITabStrip strip;
    QHash<WindowId, int> captions;
    int m_width = 0;
};

TEST_F(MDITabStripTest, NewWindowsJoinAtTheEndAndClosedOnesLeave)
{
    strip.RefreshWindowList({1, 2, 3});
    Relayout(1000, 2);
    strip.RefreshWindowList({4, 1, 2, 3});
    EXPECT_EQ(strip.Tabs(), (QList<WindowId>{1, 2, 3, 4}));
    strip.RefreshWindowList({4, 3, 1});
    EXPECT_EQ(strip.Tabs(), (QList<WindowId>{1, 3, 4}));
    EXPECT_EQ(strip.IndexByHwnd(4), 3);
    EXPECT_EQ(strip.IndexByHwnd(2), -1);
    EXPECT_EQ(strip.TabWindow(0), 0u);
    EXPECT_EQ(strip.TabWindow(4), 0u);
}

TEST_F(MDITabStripTest, TabsMeasureTheirCaptionsAndReportTheActiveChange)
{
    captions = {{1, 40}, {2, 0}};
    strip.RefreshWindowList({1, 2, 3});
    const auto change = Relayout(1000, 1);
    EXPECT_EQ(strip.TabRect(1), QRect(3, 3, 56, 19));
    EXPECT_EQ(strip.TabRect(2), QRect(59, 3, 8, 19)) << "an empty caption keeps the minimum width";
    EXPECT_EQ(strip.TabRect(3).x(), 67);
    EXPECT_TRUE(change.due);
    EXPECT_EQ(change.hWnd, 1u);
    EXPECT_EQ(change.PrevhWnd, 0u);
    EXPECT_FALSE(Relayout(1000, 1).due);
    const auto next = Relayout(1000, 3);
    EXPECT_EQ(next.hWnd, 3u);
    EXPECT_EQ(next.PrevhWnd, 1u);
    EXPECT_FALSE(Relayout(1000, 2).due) << "a tab without caption never becomes the active tab";

    EXPECT_TRUE(strip.ButtonEnabled(MDITabStrip::CloseButton));
    EXPECT_FALSE(strip.ButtonEnabled(MDITabStrip::ScrollLeftButton));
    EXPECT_FALSE(strip.ButtonEnabled(MDITabStrip::ScrollRightButton));

    strip.RefreshWindowList({});
    const auto closed = Relayout(1000, 0);
    EXPECT_TRUE(closed.due);
    EXPECT_EQ(closed.hWnd, 0u);
    EXPECT_FALSE(Relayout(1000, 0).due);
}

TEST_F(MDITabStripTest, WithoutScrollingTabsAreSqueezedToOneWidth)
{
    strip.setAllowScroll(false);
    Open(10, 300);
    ASSERT_TRUE(strip.Squeezed());
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(strip.TabRect(i), QRect(3 + (i - 1) * 27, 3, 27, 19)) << i;
    Relayout(300, 10);
    EXPECT_EQ(strip.ScrollOffset(), 0);
    EXPECT_EQ(strip.ButtonRect(MDITabStrip::CloseButton), QRect(283, 4, 16, 16));
}

TEST_F(MDITabStripTest, ActivatingAHiddenTabScrollsItIntoViewWithinTheClamp)
{
    Open(10, 300);
    Relayout(300, 5);
    EXPECT_EQ(strip.ScrollOffset(), 403 - 16);
    Relayout(300, 1);
    EXPECT_EQ(strip.ScrollOffset(), 0) << "an offset below 17 becomes 0";
    Relayout(300, 10);
    EXPECT_EQ(strip.ScrollOffset(), 1003 - 252 + 4) << "the last tab ends 4 pixels before the buttons";
    Relayout(2000, 10);
    EXPECT_EQ(strip.ScrollOffset(), 0) << "a wider strip needs no scrolling";
}

TEST_F(MDITabStripTest, HeldScrollButtonRepeatsUntilTheRowEnds)
{
    Open(10, 300);
    ASSERT_EQ(strip.ScrollStep(), 200);
    strip.MouseMove(Centre(MDITabStrip::ScrollRightButton));
    EXPECT_EQ(strip.HotButton(), MDITabStrip::ScrollRightButton);
    strip.MousePress(Centre(MDITabStrip::ScrollRightButton), MDITabStrip::LeftMouse);
    EXPECT_EQ(strip.ScrollOffset(), 200);
    EXPECT_TRUE(strip.Repeating());
    int ticks = 0;
    while (strip.RepeatTick())
        ASSERT_LT(++ticks, 10);
    EXPECT_EQ(strip.ScrollOffset(), 755);
    EXPECT_FALSE(strip.ButtonEnabled(MDITabStrip::ScrollRightButton));

    // Sliding onto scroll-left with the button held scrolls back.
    strip.MouseMove(Centre(MDITabStrip::ScrollLeftButton));
    EXPECT_TRUE(strip.RepeatTick());
    EXPECT_EQ(strip.ScrollOffset(), 555);
    EXPECT_EQ(strip.MouseRelease(Centre(MDITabStrip::ScrollLeftButton), MDITabStrip::LeftMouse).event, Reaction::None);
    EXPECT_FALSE(strip.Repeating());
    while (strip.ButtonEnabled(MDITabStrip::ScrollLeftButton))
        strip.ScrollLeft();
    EXPECT_EQ(strip.ScrollOffset(), 0);
}

TEST_F(MDITabStripTest, PointsOverTheButtonsNeverSelectATab)
{
    Open(10, 300);
    const QPoint close = Centre(MDITabStrip::CloseButton);
    EXPECT_EQ(strip.TabIndexAtCursor(close), 0);
    EXPECT_EQ(strip.ButtonHitTest(close), MDITabStrip::CloseButton);
    EXPECT_EQ(strip.ButtonHitTest(Centre(MDITabStrip::ScrollLeftButton)), MDITabStrip::NoButton)
        << "a disabled button is never hit";
    EXPECT_FALSE(strip.IsOverEmptyArea(Centre(MDITabStrip::ScrollLeftButton)));
    EXPECT_FALSE(strip.IsOverEmptyArea(CentreOf(1)));
    EXPECT_TRUE(strip.IsOverEmptyArea(QPoint(1, 1)));
    EXPECT_EQ(strip.TabIndexAtCursor(CentreOf(2)), 2);
}

TEST_F(MDITabStripTest, DraggingPastHalfATabReordersAndClicksTheDraggedTab)
{
    Open(3, 1000, 3);
    const Reaction press = strip.MousePress(QPoint(90, 10), MDITabStrip::LeftMouse);
    EXPECT_EQ(press.activate, 1u);
    EXPECT_FALSE(strip.MouseMove(QPoint(110, 10))) << "half a tab is not enough";
    EXPECT_TRUE(strip.MouseMove(QPoint(150, 10)));
    EXPECT_EQ(strip.Tabs(), (QList<WindowId>{2, 1, 3}));
    EXPECT_EQ(strip.DragIndex(), 2);
    EXPECT_FALSE(strip.MouseMove(QPoint(101, 10))) << "the threshold applies again from the new place";
    EXPECT_FALSE(strip.MouseMove(QPoint(260, -20))) << "too far above the strip";
    EXPECT_TRUE(strip.MouseMove(QPoint(260, 130)));
    EXPECT_EQ(strip.Tabs(), (QList<WindowId>{2, 3, 1}));
    EXPECT_TRUE(strip.MouseMove(QPoint(-50, 10)));
    EXPECT_EQ(strip.Tabs(), (QList<WindowId>{1, 2, 3}));

    const Reaction release = strip.MouseRelease(QPoint(-50, 10), MDITabStrip::LeftMouse);
    EXPECT_EQ(release.event, Reaction::TabClick);
    EXPECT_EQ(release.button, 1);
    EXPECT_EQ(release.window, 1u);
    EXPECT_EQ(strip.DragIndex(), 0);
}

TEST_F(MDITabStripTest, ClicksOnTabsButtonsAndTheEmptyStrip)
{
    Open(3, 1000, 1);
    struct Case {
        const char* what;
        QPoint point;
        MDITabStrip::MouseButton button;
        Reaction::Event event;
        WindowId window;
        WindowId activate;
    };
    const QPoint empty(600, 10);
    const Case cases[] = {
        {"middle click on a background tab", CentreOf(2), MDITabStrip::MiddleMouse, Reaction::CloseWindow, 2, 0},
        {"middle click on the empty strip", empty, MDITabStrip::MiddleMouse, Reaction::None, 0, 0},
        {"right click on a tab", CentreOf(3), MDITabStrip::RightMouse, Reaction::TabClick, 3, 3},
        {"right click on the empty strip", empty, MDITabStrip::RightMouse, Reaction::TabBarClick, 0, 0},
        {"left click on the empty strip", empty, MDITabStrip::LeftMouse, Reaction::TabBarClick, 0, 0},
        {"close button", Centre(MDITabStrip::CloseButton), MDITabStrip::LeftMouse, Reaction::CloseWindow, 1, 0},
    };
    for (const Case& c : cases) {
        strip.MousePress(c.point, c.button);
        const Reaction reaction = strip.MouseRelease(c.point, c.button);
        EXPECT_EQ(reaction.event, c.event) << c.what;
        EXPECT_EQ(reaction.window, c.window) << c.what;
        EXPECT_EQ(reaction.activate, c.activate) << c.what;
    }

    strip.MousePress(Centre(MDITabStrip::CloseButton), MDITabStrip::LeftMouse);
    EXPECT_EQ(strip.MouseRelease(empty, MDITabStrip::LeftMouse).event, Reaction::None)
        << "released away from the close button";

    EXPECT_EQ(strip.DoubleClick(empty).event, Reaction::NonClientDblClick);
    EXPECT_EQ(strip.DoubleClick(CentreOf(1)).event, Reaction::None);
    EXPECT_EQ(strip.DoubleClick(Centre(MDITabStrip::CloseButton)).event, Reaction::None);
}

TEST_F(MDITabStripTest, NextAndPreviousStopAtTheEnds)
{
    Open(3, 1000);
    EXPECT_EQ(strip.NextWindow(1), 2u);
    EXPECT_EQ(strip.NextWindow(3), 0u);
    EXPECT_EQ(strip.PrevWindow(2), 1u);
    EXPECT_EQ(strip.PrevWindow(1), 0u);
    EXPECT_EQ(strip.NextWindow(99), 0u) << "a window without a tab";
}

TEST(MDITabStripColourTest, BlendWeighsEachChannel)
{
    EXPECT_EQ(MDITabStrip::BlendColor(0xFFFFFF, 0x000000, 80), 0x505050);
    EXPECT_EQ(MDITabStrip::BlendColor(0x0000FF, 0xFF0000, 192), 0x3F00C0);
}

} // namespace
