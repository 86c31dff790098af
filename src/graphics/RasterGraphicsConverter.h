#pragma once
// Turns 1-bit raster rows into the kiosk printer's raster graphics commands:
// plain or compressed dot lines with feeds for white rows, or the wide-head
// compressed line stream.

#include "graphics/clsConvertGraphics.h"

class RasterGraphicsConverter final : public clsConvertGraphics {
public:
    // Empty when a line does not fit the command set; the user is told.
    // YieldToEvents has no effect: a conversion is fast enough to finish
    // without running the event loop, so no handler can start another midway.
    QByteArray GraphicsConversion(const QByteArray& Raster, int32_t Width, int32_t Height, uint8_t LeftOffset,
                                  bool TopDown, bool Compressed, bool YieldToEvents, bool Advanced) override;
    QByteArray UlvardAdvancedGraphicsConversion(const QByteArray& Raster, int32_t Width, int32_t Height,
                                                uint8_t LeftOffset, bool TopDown, int16_t Option, int32_t HeadWidth,
                                                uint8_t Option2) override;
};
