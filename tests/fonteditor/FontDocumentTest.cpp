#include "fonteditor/FontDocument.h"

#include <gtest/gtest.h>

TEST(FontDocumentTest, RangeTextsSelectTheirCodes)
{
    struct Case {
        const char* range;
        int code;
        bool selected;
    };
    const Case cases[] = {
        {"0-31,65,97-122", 65, true},
        {"0-31,65,97-122", 100, true},
        {"0-31,65,97-122", 66, false},
        {"0-31,65,97-122", 0, true},
        {"0-31,65,97-122", 31, true},
        {"0-31,65,97-122", 32, false},
        {"*", 200, true},
        {"10-5", 7, false},
        {"", 0, false},
        {"1-3-9", 3, true},
        {"1-3-9", 5, false},
        {"5,,7", 0, false},
        {" 12 , 40 - 50", 45, true},
        {"abc", 0, false},
        {"0-255", 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.range) + " / " + std::to_string(c.code));
        EXPECT_EQ(IsInRange(QString::fromLatin1(c.range), c.code), c.selected);
    }
}

TEST(FontDocumentTest, TheTitleFollowsTheNameAndUnsavedDrawing)
{
    FontDocument font;
    EXPECT_EQ(font.Title(), QStringLiteral("Glyphora - (Unsaved font)"));
    EXPECT_EQ(QByteArray(font.Record.Name.data(), 27), QByteArray("Untitled").leftJustified(27, ' '));
    font.MarkChanged();
    EXPECT_EQ(font.Title(), QStringLiteral("Glyphora - (Unsaved font)")) << "drawn on, still the one unsaved title";
    font.FontChanged = false;
    font.Named = true;
    font.SetName(QStringLiteral("  Big Font"));
    EXPECT_EQ(font.Title(), QStringLiteral("Glyphora - Big Font"));
    font.MarkChanged();
    EXPECT_EQ(font.Title(), QStringLiteral("Glyphora - Big Font - Unsaved"));
    font.FontPath = QStringLiteral("/fonts/big.gyf");
    EXPECT_EQ(font.Title(), QStringLiteral("Glyphora - Big Font (big.gyf) - Unsaved"));
    font.FontChanged = false;
    EXPECT_EQ(font.Title(), QStringLiteral("Glyphora - Big Font (big.gyf)"));
    font.SetName(QStringLiteral("A name much longer than twenty-seven characters"));
    EXPECT_EQ(font.TrimmedName(), QStringLiteral("A name much longer than twe"));
}

TEST(FontDocumentTest, ClearingAndClampingTouchOnlyWhatTheyName)
{
    FontDocument font;
    font.SetAllCharSizes(32, 32);
    font.Width(4) = 127;
    font.Height(4) = 255;
    font.MaxX = 23;
    font.MaxY = 35;
    font.ClampCharSizes();
    EXPECT_EQ(font.Width(4), 23);
    EXPECT_EQ(font.Height(4), 35);
    EXPECT_EQ(font.Width(5), 23);
    EXPECT_EQ(font.Height(5), 32);

    // Clearing a character takes the dots outside the canvas too, and no other character's.
    font.Dot(127, 255, 4) = 255;
    font.Dot(0, 0, 5) = 255;
    font.ClearCharacter(4);
    EXPECT_EQ(font.Dot(127, 255, 4), 0);
    EXPECT_EQ(font.Dot(0, 0, 5), 255);

    font.SetDefined(5, true);
    font.FontPath = QStringLiteral("x.gyf");
    font.ClearFont();
    EXPECT_EQ(font.Dot(0, 0, 5), 0);
    EXPECT_FALSE(font.IsDefined(5));
    EXPECT_EQ(font.Width(5), 0);
    EXPECT_EQ(font.FontPath, QStringLiteral("x.gyf"));
}
