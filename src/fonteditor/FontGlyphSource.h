#pragma once
// Draws the characters of an installed typeface, in code page 1252, one by one
// without smoothing, for the font import.

#include "FontImport.h"

#include <QFont>

class FontGlyphSource : public GlyphSource {
public:
    explicit FontGlyphSource(const QFont& font);
    GlyphImage Render(int code) override;

private:
    QFont m_font;
};
