#pragma once
// Draws the characters of an installed typeface, in code page 1252, one by one
// without smoothing, for the font import.

#include "FontImport.h"

#include <QFont>

#include <optional>

class QWidget;

// Asks for one of the typefaces installed here (as fontconfig lists them);
// tells the user when there is none. Empty when nothing was chosen.
std::optional<QFont> ChooseInstalledTypeface(const QFont& initial, QWidget* owner);

class FontGlyphSource : public GlyphSource {
public:
    explicit FontGlyphSource(const QFont& font);
    GlyphImage Render(int code) override;

private:
    QFont m_font;
};
