#include "fonteditor/FontImport.h"
#include "FontDots.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using fonttest::Dots;
using fonttest::SetDots;

// Glyphs made of the given ink pixels, each in a box of the given size.
class FakeSource : public GlyphSource {
public:
    void Add(int code, int width, int height, const Dots& ink)
    {
        GlyphImage glyph;
        glyph.Width = width;
        glyph.Height = height;
        glyph.AdvanceX = width;
        glyph.LineHeight = height;
        glyph.Ink.assign(size_t(width * height), 0);
        for (const auto& [x, y] : ink)
            glyph.Ink[size_t(y * width + x)] = 1;
        m_glyphs[code] = glyph;
    }
    GlyphImage Render(int code) override
    {
        rendered.push_back(code);
        const auto found = m_glyphs.find(code);
        if (found != m_glyphs.end())
            return found->second;
        GlyphImage blank;
        blank.Width = blank.Height = blank.AdvanceX = blank.LineHeight = 4;
        blank.Ink.assign(16, 0);
        return blank;
    }
    std::vector<int> rendered;

private:
    std::map<int, GlyphImage> m_glyphs;
};

FontImport::Settings Range(const QString& range, double h = 1.0, double v = 1.0)
{
    FontImport::Settings settings;
    settings.Range = range;
    settings.H = h;
    settings.V = v;
    settings.Name = QStringLiteral("Mono 12pt");
    return settings;
}

const Dots GlyphA{{0, 5}, {1, 2}, {2, 0}, {3, 2}, {4, 5}, {1, 3}, {2, 3}, {3, 3}};

} // namespace

TEST(FontImportTest, EachInkPixelBecomesOneDotAndTheBoxIsTheCell)
{
    FontDocument font;
    font.CurrentChar = 7;
    FakeSource source;
    source.Add(65, 6, 9, GlyphA);
    std::array<int, 3> markers{6, 13, 29};
    EXPECT_EQ(FontImport(font, source).Convert(Range(QStringLiteral("65")), markers, {}),
              FontImport::Outcome::Completed);
    EXPECT_EQ(SetDots(font, 65), GlyphA);
    EXPECT_TRUE(font.IsDefined(65));
    EXPECT_EQ(font.Width(65), 6);
    EXPECT_EQ(font.Height(65), 9);
    EXPECT_EQ(font.CurrentChar, 7);
    EXPECT_EQ(font.TrimmedName(), QStringLiteral("Mono 12pt"));
    EXPECT_EQ(font.Record.Name[9], '\0');
    EXPECT_EQ(font.Record.Name[26], '\0');
    EXPECT_TRUE(font.FontChanged);
}

TEST(FontImportTest, OnlyTheRangeChangesAndOverlayKeepsTheOldDots)
{
    FontDocument font;
    font.Dot(9, 9, 65) = FontDocument::Ink;
    font.Dot(9, 9, 66) = FontDocument::Ink;
    font.Width(66) = 30;
    FakeSource source;
    source.Add(65, 6, 9, GlyphA);
    source.Add(66, 6, 9, GlyphA);
    std::array<int, 3> markers{};
    FontImport::Settings settings = Range(QStringLiteral("65"));
    ASSERT_EQ(FontImport(font, source).Convert(settings, markers, {}), FontImport::Outcome::Completed);
    EXPECT_EQ(SetDots(font, 65), GlyphA);
    EXPECT_EQ(SetDots(font, 66), (Dots{{9, 9}}));
    EXPECT_EQ(font.Width(66), 30);
    EXPECT_FALSE(font.IsDefined(66));

    settings.Range = QStringLiteral("66");
    settings.Overlay = true;
    ASSERT_EQ(FontImport(font, source).Convert(settings, markers, {}), FontImport::Outcome::Completed);
    Dots both = GlyphA;
    both.emplace(9, 9);
    EXPECT_EQ(SetDots(font, 66), both);
}

TEST(FontImportTest, MultipliersMapSourcePixelsOntoTheCanvas)
{
    // Drawn at twice the size for H = 2: columns map one to one, two source rows fall on each canvas row.
    const struct {
        double h, v;
        Dots source;
        Dots expected;
        int width, height;
    } cases[] = {
        {2.0, 1.0, {{0, 0}, {7, 1}, {3, 6}, {3, 7}}, {{0, 0}, {7, 0}, {3, 3}, {3, 4}}, 8, 5},
        {1.0, 2.0, {{0, 0}, {1, 7}, {6, 3}}, {{0, 0}, {0, 7}, {3, 3}}, 4, 10},
        {1.5, 1.5, {{1, 1}, {5, 9}}, {{1, 1}, {5, 9}}, 8, 10},
    };
    for (const auto& test : cases) {
        FontDocument font;
        FakeSource source;
        source.Add(66, 8, 10, test.source);
        std::array<int, 3> markers{};
        ASSERT_EQ(FontImport(font, source).Convert(Range(QStringLiteral("66"), test.h, test.v), markers, {}),
                  FontImport::Outcome::Completed);
        EXPECT_EQ(SetDots(font, 66), test.expected) << test.h << "x" << test.v;
        EXPECT_EQ(font.Width(66), test.width) << test.h << "x" << test.v;
        EXPECT_EQ(font.Height(66), test.height) << test.h << "x" << test.v;
    }
}

TEST(FontImportTest, MarkersComeFromTheLettersMAndE)
{
    FontDocument font;
    FakeSource source;
    // "m" inked in rows 4-9 of a 7 x 12 cell, "E" from row 1.
    source.Add(109, 7, 12, {{0, 4}, {3, 6}, {6, 9}});
    source.Add(69, 7, 12, {{0, 1}, {0, 9}});
    std::array<int, 3> markers{6, 13, 29};
    ASSERT_EQ(FontImport(font, source).Convert(Range(QStringLiteral("69,109")), markers, {}),
              FontImport::Outcome::Completed);
    EXPECT_EQ(markers, (std::array<int, 3>{0, 3, 9}));

    FontDocument other;
    ASSERT_EQ(FontImport(other, source).Convert(Range(QStringLiteral("65")), markers, {}),
              FontImport::Outcome::Completed);
    EXPECT_EQ(markers, (std::array<int, 3>{-1, -1, -1}));
}

TEST(FontImportTest, ARefusedSizeWarningChangesNothingAndAStopKeepsWhatWasConverted)
{
    FontDocument font;
    font.MaxX = 23;
    font.MaxY = 35;
    FakeSource source;
    source.Add(65, 40, 10, {{30, 2}});
    std::array<int, 3> markers{6, 13, 29};
    QStringList asked;
    FontImport::Hooks hooks;
    hooks.Confirm = [&asked](const QString& question) {
        asked << question;
        return false;
    };
    EXPECT_EQ(FontImport(font, source).Convert(Range(QStringLiteral("65")), markers, hooks),
              FontImport::Outcome::Declined);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("Some characters in the imported font will be too wide ")));
    EXPECT_FALSE(font.IsDefined(65));
    EXPECT_EQ(markers, (std::array<int, 3>{6, 13, 29}));
    EXPECT_EQ(font.TrimmedName(), QStringLiteral("Untitled"));

    source.Add(65, 6, 9, GlyphA);
    hooks.Confirm = {};
    int steps = 0;
    hooks.Step = [&steps](int, const GlyphImage* glyph) { return glyph && ++steps == 2; };
    EXPECT_EQ(FontImport(font, source).Convert(Range(QStringLiteral("65-90")), markers, hooks),
              FontImport::Outcome::Stopped);
    EXPECT_TRUE(font.IsDefined(65));
    EXPECT_TRUE(font.IsDefined(66));
    EXPECT_FALSE(font.IsDefined(67));
    EXPECT_EQ(SetDots(font, 65), GlyphA);
    EXPECT_EQ(font.TrimmedName(), QStringLiteral("Untitled"));
}
