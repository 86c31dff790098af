#include "mainwindow/SplashFade.h"

#include <cmath>

namespace SplashFade {

bool FadeOption(int bitsPerPixel, const Rule& rule) { return bitsPerPixel >= rule.leastBitsPerPixel; }

uint8_t TimedInterval(double repaintSeconds, const Rule& rule)
{
    const double steps = repaintSeconds * 510.0;
    if (!(steps <= 64.0))
        return 255;
    // nearbyint rounds half to even in the default rounding mode.
    const double step = std::nearbyint(steps);
    return step < rule.leastStep ? rule.leastStep : uint8_t(step);
}

} // namespace SplashFade
