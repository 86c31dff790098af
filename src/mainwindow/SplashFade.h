#pragma once
// How a splash window fades: whether the screen allows it, and the alpha step
// that makes a fade take about half a second at the measured repaint time.
// The two programs' splash windows ask different things of both.

#include <cstdint>

namespace SplashFade {

struct Rule {
    int leastBitsPerPixel;
    uint8_t leastStep;
};
inline constexpr Rule kQuorvel{24, 8};
inline constexpr Rule kGlyphora{16, 1};

bool FadeOption(int bitsPerPixel, const Rule& rule = kQuorvel);

// The step for one repaint taking repaintSeconds: 510 steps a second, rounded
// half to even, at least the rule's least step; 255 (opaque at once) for
// repaints slower than 64/510 s.
uint8_t TimedInterval(double repaintSeconds, const Rule& rule = kQuorvel);

} // namespace SplashFade
