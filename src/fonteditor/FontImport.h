#pragma once
// Turns a rendered typeface into the font: each character of a range is drawn
// by a glyph source, sampled into its dots and given its box, and the marker
// rows are taken from the letters "m" and "E".

#include "FontDocument.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// One character drawn in black on white from the top left corner.
struct GlyphImage {
    int Width = 0;
    int Height = 0;
    // One byte per pixel, row by row; non-zero is ink.
    std::vector<uint8_t> Ink;
    // How far the character advances the pen, and the line height, in pixels.
    int AdvanceX = 0;
    int LineHeight = 0;

    bool IsInk(int x, int y) const { return Ink[size_t(y) * size_t(Width) + size_t(x)] != 0; }
};

// Draws characters of one typeface at one size.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual GlyphImage Render(int code) = 0;
};

class FontImport {
public:
    struct Settings {
        QString Range = QStringLiteral("0-255");
        // Horizontal and vertical multipliers; the source draws at the font's
        // size times the larger of them.
        double H = 1.0;
        double V = 1.0;
        // Keep the dots a character already has.
        bool Overlay = false;
        // Becomes the font's name, cut or padded with zero bytes to 27.
        QString Name;
    };

    // Each may be left empty.
    struct Hooks {
        // Status and time-left texts.
        std::function<void(const QString& status, const QString& time)> Progress;
        // A yes/no question; No ends the conversion before any character changes.
        std::function<bool(const QString& question)> Confirm;
        // Called before and after each character; lets pending events run. True stops.
        std::function<bool(int code, const GlyphImage* glyph)> Step;
    };

    enum class Outcome { Completed, Declined, Stopped };

    FontImport(FontDocument& font, GlyphSource& source) : m_font(font), m_source(source) {}

    // Converts the characters the range selects. The rows of the top line, the
    // lower-case marker and the baseline are written to markers unless the
    // conversion was declined.
    Outcome Convert(const Settings& settings, std::array<int, 3>& markers, const Hooks& hooks);

    static constexpr int Top = 0;
    static constexpr int LowerCase = 1;
    static constexpr int Baseline = 2;

private:
    // The set dots of the glyph, mapped onto the canvas.
    void Sample(const GlyphImage& glyph, int c, double stepX, double stepY);
    std::array<int, 3> MarkerRows() const;

    FontDocument& m_font;
    GlyphSource& m_source;
};
