#pragma once
// The inked dots of one character, for comparing whole pictures in one assertion.

#include "fonteditor/FontDocument.h"

#include <set>
#include <utility>

namespace fonttest {

using Dots = std::set<std::pair<int, int>>;

inline Dots SetDots(const FontDocument& font, int c)
{
    Dots dots;
    for (int y = 0; y < FontDocument::Rows; ++y)
        for (int x = 0; x < FontDocument::Columns; ++x)
            if (font.Dot(x, y, c) == FontDocument::Ink)
                dots.emplace(x, y);
    return dots;
}

} // namespace fonttest
