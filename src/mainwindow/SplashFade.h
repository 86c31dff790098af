#pragma once
// How the splash window fades: whether the screen allows it, and the alpha
// step that makes a fade take about half a second at the measured repaint time.

#include <cstdint>

namespace SplashFade {

// Fading needs at least 24 bits per pixel.
bool FadeOption(int bitsPerPixel);

// The step for one repaint taking repaintSeconds: 510 steps a second, rounded
// half to even, at least 8; 255 (opaque at once) for repaints slower than 64/510 s.
uint8_t TimedInterval(double repaintSeconds);

} // namespace SplashFade
