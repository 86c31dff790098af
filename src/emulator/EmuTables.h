#pragma once
// Pictures and tables the emulated printer carries in its firmware: the
// "No fonts loaded." notice, the partial-cut mark and the bit-reversal table.
// Pictures use the page layout: rows from the top, most significant bit leftmost.

#include <QByteArray>

#include <array>
#include <cstdint>

namespace EmuTables {

constexpr int32_t NoFontsWidthBytes = 23;
constexpr int32_t NoFontsLines = 15;

// Entry v is v with its bit order reversed.
const std::array<uint8_t, 256>& BitReverseTable();

// The notice picture, NoFontsWidthBytes x NoFontsLines bytes.
QByteArray NoFontsImage();

// A dashed cut line three dots thick across the width, with scissors at the
// right end of lines 4..27; parts that do not fit the picture are left out.
QByteArray PartialCutMark(int32_t widthBytes, int32_t lines);

} // namespace EmuTables
