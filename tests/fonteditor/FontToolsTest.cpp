#include "fonteditor/FontTools.h"

#include <gtest/gtest.h>

namespace {

using FontTools::BindOption;
using FontTools::BindSettings;

// A character of the given box with one dot.
void Define(FontDocument& font, int c, int width, int height, int inkX, int inkY)
{
    font.SetDefined(c, true);
    font.Width(c) = int16_t(width);
    font.Height(c) = int16_t(height);
    font.Dot(inkX, inkY, c) = 255;
}

} // namespace

TEST(FontToolsTest, BindSetsBoundsByOption)
{
    const struct {
        const char* name;
        BindSettings settings;
        int width, height; // of character 65 afterwards
        bool defined;
    } cases[] = {
        {"width from dots plus one", {.Option = BindOption::WidthPlus, .N = 1}, 11, 20, true},
        {"fixed width from the widest", {.Option = BindOption::FixedWidthPlus, .N = 2}, 32, 20, true},
        {"adjusted past the canvas pins", {.Option = BindOption::AdjustWidth, .N = 120}, 127, 20, true},
        {"adjusted past the canvas kept",
         {.Option = BindOption::AdjustWidth, .N = 120, .KeepInvalid = true},
         12,
         20,
         true},
        {"adjusted below zero", {.Option = BindOption::AdjustWidth, .N = -20}, 0, 20, true},
        {"height adjusted", {.Option = BindOption::AdjustHeight, .N = -5}, 12, 15, true},
        {"height from dots", {.Option = BindOption::OptimizeHeight}, 12, 8, true},
        {"width set", {.Option = BindOption::SetWidth, .N = 7}, 7, 20, true},
        {"height set", {.Option = BindOption::SetHeight, .N = 7}, 12, 7, true},
        {"other range untouched",
         {.Option = BindOption::SetWidth, .N = 7, .Range = QStringLiteral("66-70")},
         12,
         20,
         true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FontDocument font;
        Define(font, 65, 12, 20, 9, 7);
        Define(font, 66, 40, 40, 29, 0);
        EXPECT_EQ(FontTools::Bind(font, test.settings), QString());
        EXPECT_EQ(font.Width(65), test.width);
        EXPECT_EQ(font.Height(65), test.height);
        EXPECT_EQ(font.IsDefined(65), test.defined);
    }
}

TEST(FontToolsTest, OptimizeHeightSparesTheSpaceAndUndefinesEmptyCharacters)
{
    FontDocument font;
    Define(font, 32, 8, 30, 0, 0);
    font.Dot(0, 0, 32) = 0;
    font.SetDefined(33, true);
    font.Height(33) = 12;
    ASSERT_EQ(FontTools::Bind(font, {.Option = BindOption::OptimizeHeight, .UndefineZeroHeight = true}), QString());
    EXPECT_EQ(font.Height(32), 30);
    EXPECT_TRUE(font.IsDefined(32));
    EXPECT_EQ(font.Height(33), 0);
    EXPECT_FALSE(font.IsDefined(33));
    EXPECT_TRUE(font.FontChanged);
}

TEST(FontToolsTest, BoundsOffTheCanvasAreRefused)
{
    FontDocument font;
    font.MaxX = 23;
    for (const auto& [option, n] :
         {std::pair{BindOption::SetWidth, 24}, {BindOption::SetWidth, -1}, {BindOption::SetHeight, 256}}) {
        Define(font, 65, 12, 20, 0, 0);
        EXPECT_FALSE(FontTools::Bind(font, {.Option = option, .N = n}).isEmpty());
        EXPECT_EQ(font.Width(65), 12);
        EXPECT_EQ(font.Height(65), 20);
        EXPECT_FALSE(font.FontChanged);
    }
}

TEST(FontToolsTest, ShiftMovesOnlySelectedDefinedCharacters)
{
    FontDocument font;
    for (const int c : {64, 65, 90, 91})
        Define(font, c, 10, 10, 5, 5);
    font.Dot(5, 5, 70) = 255; // undefined capital
    FontTools::ShiftCharacters(font, QStringLiteral("65-90"), -2, 3, true, false);
    for (const auto& [c, x, y] : {std::tuple{64, 5, 5}, {65, 3, 8}, {90, 3, 8}, {91, 5, 5}, {70, 5, 5}}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(font.Dot(x, y, c), 255);
    }
    EXPECT_TRUE(font.FontChanged);
}

TEST(FontToolsTest, ShiftPastTheEdgeDropsOrWrapsDots)
{
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap);
        FontDocument font;
        font.CurrentChar = 65;
        Define(font, 65, 10, 10, 1, 0);
        FontTools::ShiftCharacters(font, QString(), -2, -1, false, wrap);
        EXPECT_EQ(font.Dot(127, 255, 65), wrap ? 255 : 0);
    }
}

TEST(FontToolsTest, CanvasSizeClampsBoundsAndKeepsDotsOutsideIt)
{
    FontDocument font;
    Define(font, 65, 100, 200, 90, 150);
    EXPECT_EQ(FontTools::SetCanvasSize(font, 23, 35), QString());
    EXPECT_EQ(font.Width(65), 23);
    EXPECT_EQ(font.Height(65), 35);
    EXPECT_FALSE(FontTools::FindStrayDot(font).has_value());
    EXPECT_EQ(FontTools::SetCanvasSize(font, 127, 255), QString());
    EXPECT_EQ(font.Dot(90, 150, 65), 255);
    const auto stray = FontTools::FindStrayDot(font);
    ASSERT_TRUE(stray.has_value());
    EXPECT_EQ(stray->Char, 65);
    EXPECT_EQ(stray->X, 90);
    EXPECT_EQ(stray->Y, 150);

    EXPECT_EQ(FontTools::SetCanvasSize(font, 14, 100),
              QStringLiteral("The custom X value is outside the acceptable range. Please enter a value between 15 and "
                             "127."));
    EXPECT_EQ(FontTools::SetCanvasSize(font, 100, 256),
              QStringLiteral("The custom Y value is outside the acceptable range. Please enter a value between 15 and "
                             "255."));
    EXPECT_EQ(font.MaxX, 127);
    EXPECT_EQ(font.MaxY, 255);
}

TEST(FontToolsTest, FontNameIsTrimmedAndPaddedWithZeroBytesAndNumbersAreChecked)
{
    const QString longName = QString(28, QLatin1Char('n'));
    const struct {
        const char* name;
        QString text;
        double number, charSet;
        QString refusal;
        QByteArray stored;
        int storedNumber, storedCharSet;
    } cases[] = {
        {"five characters", QStringLiteral("  Label "), 7.6, 3, QString(), QByteArray("Label").leftJustified(27, '\0'),
         8, 3},
        {"28 characters", longName, 7, 3,
         QStringLiteral("The length of the name of the font may not exceed 27 characters including spaces. Please "
                        "adjust the name and click OK again."),
         QByteArray("Untitled").leftJustified(27, ' '), 1, 2},
        {"font number too large", QStringLiteral("Big"), 256, 3,
         QStringLiteral("The value for the font number is invalid. Select a number from 0 to 255."),
         QByteArray("Big").leftJustified(27, '\0'), 1, 2},
        {"negative character set", QStringLiteral("Neg"), 9, -1,
         QStringLiteral("The value for the character set number is invalid. Select a number from 0 to 255."),
         QByteArray("Neg").leftJustified(27, '\0'), 9, 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FontDocument font;
        font.Record.FontNumber = 1;
        font.Record.CharSetNumber = 2;
        EXPECT_EQ(FontTools::SetFontName(font, test.text, test.number, test.charSet), test.refusal);
        EXPECT_EQ(QByteArray(font.Record.Name.data(), 27), test.stored);
        EXPECT_EQ(font.Record.FontNumber, test.storedNumber);
        EXPECT_EQ(font.Record.CharSetNumber, test.storedCharSet);
    }
}
