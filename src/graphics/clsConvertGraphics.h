#pragma once
// What the script interpreter needs of the raster graphics converter: 1-bit
// raster rows in, the kiosk printer's raster graphics commands out.

#include <QByteArray>

#include <cstdint>

class clsConvertGraphics {
public:
    virtual ~clsConvertGraphics() = default;

    // Raster holds Height rows of whole bytes, one bit per dot, Width dots
    // wide. TopDown takes the rows first to last; Compressed packs each row
    // and frames the graphics with the compressed-mode commands; Advanced
    // hands the work to the wide-head conversion with a 255-byte head.
    virtual QByteArray GraphicsConversion(const QByteArray& Raster, int32_t Width, int32_t Height, uint8_t LeftOffset,
                                          bool TopDown, bool Compressed, bool YieldToEvents, bool Advanced) = 0;
    // The wide-head, compressed raster commands for a print head of
    // HeadWidth bytes.
    virtual QByteArray UlvardAdvancedGraphicsConversion(const QByteArray& Raster, int32_t Width, int32_t Height,
                                                        uint8_t LeftOffset, bool TopDown, int16_t Option,
                                                        int32_t HeadWidth, uint8_t Option2) = 0;
};
