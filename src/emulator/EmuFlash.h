#pragma once
// The emulated printer's flash contents besides its parameters: firmware tag,
// date and image, the font slots and the logotype slots, kept in the formats in
// which the printer receives them.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// One font slot: the 800-byte header as downloaded and the glyph rows.
struct EmuFont {
    static constexpr int32_t HeaderSize = 800;
    static constexpr int32_t NameOffset = 5;
    static constexpr int32_t NameSize = 27;
    static constexpr int32_t GlyphTableOffset = 32;

    QByteArray Header; // empty for a cleared slot
    QByteArray Data;
    std::array<int32_t, 256> GlyphOffsets{};

    uint8_t HeaderByte(int32_t index) const { return index < Header.size() ? uint8_t(Header[index]) : 0; }
    int32_t BytesPerRow() const { return HeaderByte(2); }
    int32_t CellHeight() const { return HeaderByte(4); }
    int32_t Advance(uint8_t code) const { return HeaderByte(GlyphTableOffset + 3 * code); }
    int32_t FirstRow(uint8_t code) const { return HeaderByte(GlyphTableOffset + 3 * code + 1); }
    int32_t RowCount(uint8_t code) const { return HeaderByte(GlyphTableOffset + 3 * code + 2); }
    // The bottom of the capital A: where the glyphs of a line stand.
    int32_t Baseline() const { return FirstRow('A') + RowCount('A'); }
    QString Name() const;
    // The flash space the memory listings show: one byte off the space a download counts.
    int32_t ListedSpace() const;
    // The bytes all glyphs need: RowCount x BytesPerRow summed over the codes.
    int32_t GlyphDataSize() const;
    // The offsets of the glyphs one after the other in code order.
    void ComputeGlyphOffsets();
    // BytesPerRow bytes of one stored row of a glyph, or null when the data
    // does not hold that row.
    const char* GlyphRow(uint8_t code, int32_t row) const;
};

// One logotype slot: the 16-byte header as downloaded and the rows.
struct EmuLogo {
    static constexpr int32_t HeaderSize = 16;
    static constexpr uint8_t FreeSlot = 255;

    QByteArray Header; // its first byte is the slot, 255 when free
    QByteArray Data;

    EmuLogo() { Clear(); }
    void Clear();
    bool IsFree() const { return uint8_t(Header[0]) == FreeSlot; }
    int32_t WidthBytes() const { return uint8_t(Header[1]); }
    int32_t Height() const { return uint8_t(Header[2]); }
    QString Name() const;
    // The flash space the logotype takes.
    int32_t Space() const;
};

struct EmuFlash {
    static constexpr int FontSlots = 8;
    static constexpr int LogoSlots = 16;

    QString FirmwareTag;
    QString FirmwareDate;
    QByteArray FirmwareImage;
    bool HasFirmwareImage = false;
    uint8_t FontCount = 0;
    std::array<EmuFont, FontSlots> Fonts;
    std::array<EmuLogo, LogoSlots> Logos;

    // Flash space in use, counted as the printer's memory report counts it.
    int32_t FontMemoryUsed() const;
    int32_t LogoMemoryUsed() const;
    void ClearFonts();
    void ClearLogos();
};

namespace EmuFlashText {

// A name field as text: ANSI characters with every NUL removed.
QString BytesToText(const QByteArray& bytes);

} // namespace EmuFlashText
