#pragma once
// Stored window measures (twips) and colours (RGB numbers with red in the low
// byte, system colours 0x800000nn) converted where they meet Qt.

#include <QColor>
#include <QPalette>
#include <QRect>

#include <cstdint>

namespace platform {

constexpr int kTwipsPerInch = 1440;

// Results beyond the target's range are held at its limits.
int PixelsFromTwips(int32_t twips);
int32_t TwipsFromPixels(int pixels);

// The placement shrunk to the area's size and moved as little as needed to lie
// wholly within it, so that a stored placement never puts a window out of reach.
QRect BoundedToArea(const QRect& placement, const QRect& area);
// The placement bounded to the usable area of the screen that holds its centre,
// or of the primary screen; unchanged without a screen.
QRect BoundedToScreens(const QRect& placement);

QColor ColorFromStored(int32_t rgb, const QPalette& palette);

} // namespace platform
