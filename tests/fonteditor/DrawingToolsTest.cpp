#include "fonteditor/DrawingTools.h"
#include "FontDots.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

namespace {

using fonttest::Dots;
using fonttest::SetDots;

void Put(FontDocument& font, int c, const Dots& dots)
{
    for (const auto& [x, y] : dots)
        font.Dot(x, y, c) = 255;
}

} // namespace

TEST(DrawingToolsTest, ToolsSetExactlyTheirDots)
{
    struct Case {
        const char* name;
        std::function<void(FontDocument&, DrawingTools&)> draw;
        Dots expected;
    };
    const Case cases[] = {
        {"pencil", [](FontDocument&, DrawingTools& t) { t.PenBlock(3, 4, true); }, {{3, 4}}},
        {"pen size 0 sets nothing",
         [](FontDocument&, DrawingTools& t) {
             t.PenSize = 0;
             t.PenBlock(3, 4, true);
         },
         {}},
        {"pen size 3 at the right canvas edge",
         [](FontDocument&, DrawingTools& t) {
             t.PenSize = 3;
             t.PenBlock(127, 0, true);
         },
         {{127, 0}, {127, 1}, {127, 2}}},
        {"pen size 2 at the corner of a small canvas",
         [](FontDocument& f, DrawingTools& t) {
             f.MaxX = 23;
             f.MaxY = 35;
             t.PenSize = 2;
             t.PenBlock(23, 34, true);
         },
         {{23, 34}, {23, 35}}},
        {"right button clears the pen block",
         [](FontDocument& f, DrawingTools& t) {
             Put(f, 0, {{1, 1}, {2, 1}, {3, 1}});
             t.PenSize = 2;
             t.PenBlock(2, 0, false);
         },
         {{1, 1}}},
        {"shallow line leaves its start and rounds halves to even",
         [](FontDocument&, DrawingTools& t) { t.Segment(0, 0, 4, 2); },
         {{1, 0}, {2, 1}, {3, 2}, {4, 2}}},
        {"steep line backwards",
         [](FontDocument&, DrawingTools& t) { t.Segment(1, 3, 0, 0); },
         {{1, 2}, {0, 1}, {0, 0}}},
        {"vertical line", [](FontDocument&, DrawingTools& t) { t.Segment(2, 0, 2, 3); }, {{2, 1}, {2, 2}, {2, 3}}},
        {"line to the same dot draws nothing", [](FontDocument&, DrawingTools& t) { t.Segment(5, 5, 5, 5); }, {}},
        {"wide pen line",
         [](FontDocument&, DrawingTools& t) {
             t.PenSize = 2;
             t.Segment(0, 0, 2, 0);
         },
         {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}}},
        {"line across the canvas edge stops at it",
         [](FontDocument& f, DrawingTools& t) {
             f.MaxX = 23;
             t.Segment(21, 0, 26, 0);
         },
         {{22, 0}, {23, 0}}},
        {"clear takes every dot",
         [](FontDocument& f, DrawingTools& t) {
             Put(f, 0, {{0, 0}, {127, 255}});
             t.Clear();
         },
         {}},
        {"invert stays on the canvas",
         [](FontDocument& f, DrawingTools& t) {
             f.MaxX = 1;
             f.MaxY = 1;
             Put(f, 0, {{0, 0}, {5, 5}});
             t.Invert();
         },
         {{1, 0}, {0, 1}, {1, 1}, {5, 5}}},
        {"undo of invert",
         [](FontDocument& f, DrawingTools& t) {
             Put(f, 0, {{7, 7}});
             t.Invert();
             t.RestoreUndo();
         },
         {{7, 7}}},
        {"cut then paste",
         [](FontDocument& f, DrawingTools& t) {
             Put(f, 0, {{1, 2}, {3, 4}});
             t.Cut();
             t.Paste();
         },
         {{1, 2}, {3, 4}}},
        {"shift left drops the edge column",
         [](FontDocument& f, DrawingTools& t) {
             Put(f, 0, {{0, 3}, {5, 3}});
             t.ShiftLeft(0);
         },
         {{4, 3}}},
        {"shift left wraps the edge column",
         [](FontDocument& f, DrawingTools& t) {
             f.MaxX = 23;
             t.WrapShift = true;
             Put(f, 0, {{0, 3}, {5, 3}});
             t.ShiftLeft(0);
         },
         {{23, 3}, {4, 3}}},
        {"shift down wraps the bottom row",
         [](FontDocument& f, DrawingTools& t) {
             t.WrapShift = true;
             Put(f, 0, {{2, 255}, {2, 0}});
             t.ShiftDown(0);
         },
         {{2, 0}, {2, 1}}},
        {"shift right and up",
         [](FontDocument& f, DrawingTools& t) {
             Put(f, 0, {{2, 2}});
             t.ShiftRight(0);
             t.ShiftUp(0);
         },
         {{3, 1}}},
        {"selection moved down twice keeps its former top row",
         [](FontDocument& f, DrawingTools& t) {
             Put(f, 0, {{1, 1}, {2, 1}, {1, 2}});
             QRect selection(1, 1, 2, 2);
             t.ShiftSelection(selection, DrawingTools::Down);
             t.ShiftSelection(selection, DrawingTools::Down);
             EXPECT_EQ(selection, QRect(1, 3, 2, 2));
         },
         {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}, {1, 4}}},
        {"selection moved left off the buffer edge skips that column",
         [](FontDocument& f, DrawingTools& t) {
             Put(f, 0, {{0, 0}, {1, 0}});
             QRect selection(0, 0, 2, 1);
             t.ShiftSelection(selection, DrawingTools::Left);
         },
         {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontDocument font;
        DrawingTools tools(font);
        c.draw(font, tools);
        EXPECT_EQ(SetDots(font, 0), c.expected);
    }
}

TEST(DrawingToolsTest, UndoReturnsToItsCharacterOnceAndEveryChangeMarksTheFont)
{
    FontDocument font;
    DrawingTools tools(font);
    font.CurrentChar = 65;
    Put(font, 65, {{1, 1}});
    tools.SaveUndo();
    tools.PenBlock(9, 9, true);
    EXPECT_TRUE(font.FontChanged);
    font.CurrentChar = 66;
    font.FontChanged = false;
    EXPECT_TRUE(tools.RestoreUndo());
    EXPECT_EQ(font.CurrentChar, 65);
    EXPECT_EQ(SetDots(font, 65), (Dots{{1, 1}}));
    EXPECT_TRUE(font.FontChanged);
    EXPECT_FALSE(tools.RestoreUndo());

    const std::function<void(DrawingTools&)> changes[] = {
        [](DrawingTools& t) { t.Clear(); },      [](DrawingTools& t) { t.Cut(); },
        [](DrawingTools& t) { t.Paste(); },      [](DrawingTools& t) { t.Invert(); },
        [](DrawingTools& t) { t.ShiftLeft(0); }, [](DrawingTools& t) { t.Segment(0, 0, 3, 3); },
    };
    for (const auto& change : changes) {
        font.FontChanged = false;
        change(tools);
        EXPECT_TRUE(font.FontChanged);
    }
    font.FontChanged = false;
    tools.Copy();
    EXPECT_FALSE(font.FontChanged);
}
