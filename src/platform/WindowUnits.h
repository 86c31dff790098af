#pragma once
// Stored window measures (twips) and colours (RGB numbers with red in the low
// byte, system colours 0x800000nn) converted where they meet Qt.

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace platform {

constexpr int kTwipsPerInch = 1440;

int PixelsFromTwips(int32_t twips);
int32_t TwipsFromPixels(int pixels);

QColor ColorFromStored(int32_t rgb, const QPalette& palette);

} // namespace platform
