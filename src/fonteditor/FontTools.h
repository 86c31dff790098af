#pragma once
// The font-wide tools: shifting many characters, binding their bounds to their
// dots or to a value, the canvas size and the bound check.

#include "FontDocument.h"

#include <QString>

#include <optional>

namespace FontTools {

// Whether the tools process code c: selected by the range text (an empty text
// names the current character) and, when asked, defined.
bool IsSelected(const FontDocument& font, const QString& range, int c, bool ignoreUndefined);

// 1 + the last column (row) of the canvas holding ink, 0 when there is none.
int UsedWidth(const FontDocument& font, int c);
int UsedHeight(const FontDocument& font, int c);

// Moves the dots of every selected character h dots right (left when
// negative) and v dots down (up when negative), pushing dots off the canvas
// or, with wrap, round to its other side.
void ShiftCharacters(FontDocument& font, const QString& range, int h, int v, bool ignoreUndefined, bool wrap);

enum class BindOption {
    WidthPlus,
    FixedWidthPlus,
    AdjustWidth,
    AdjustHeight,
    OptimizeHeight,
    SetWidth,
    SetHeight,
};

struct BindSettings {
    BindOption Option = BindOption::OptimizeHeight;
    int N = 0;
    // A computed bound off the canvas leaves the bound as it was instead of
    // pinning it to the canvas edge.
    bool KeepInvalid = false;
    bool UndefineZeroHeight = false;
    bool IgnoreUndefined = false;
    QString Range = QStringLiteral("0-255");
};

// Applies the option to every selected character. Returns the message that
// refuses the value, empty when it was applied.
[[nodiscard]] QString Bind(FontDocument& font, const BindSettings& settings, const CharacterProgress& progress = {});

// The message that refuses a canvas of highest column maxX and row maxY,
// empty when it may be set.
QString CanvasSizeRefusal(int maxX, int maxY);

// Sets the canvas and clamps the character bounds to it. Returns the refusal
// of the size, empty when set.
[[nodiscard]] QString SetCanvasSize(FontDocument& font, int maxX, int maxY);

// Takes over the font's name (trimmed, padded with zero bytes), then its font
// and character set numbers, stopping at the first value it refuses. Returns
// that refusal, empty when all were taken.
[[nodiscard]] QString SetFontName(FontDocument& font, const QString& name, double fontNumber, double charSetNumber);

struct StrayDot {
    int Char;
    int X;
    int Y;
};

// The first ink dot of the canvas outside its character's box, in code, then
// column, then row order.
std::optional<StrayDot> FindStrayDot(const FontDocument& font);

} // namespace FontTools
