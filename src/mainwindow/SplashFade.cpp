#include "mainwindow/SplashFade.h"

#include <cmath>

namespace SplashFade {

bool FadeOption(int bitsPerPixel) { return bitsPerPixel >= 24; }

uint8_t TimedInterval(double repaintSeconds)
{
    const double steps = repaintSeconds * 510.0;
    if (!(steps <= 64.0))
        return 255;
    // nearbyint rounds half to even in the default rounding mode.
    const double step = std::nearbyint(steps);
    return step < 8.0 ? 8 : uint8_t(step);
}

} // namespace SplashFade
