#pragma once
// A pixel node's data as a one-bit picture: the bytes turned so that the first
// dot is the leftmost, rows padded to whole 32-bit words, and the BMP file.

#include <QByteArray>

#include <cstdint>

namespace NodeBitmap {

// The byte with its eight bits in reverse order.
uint8_t Reversed(uint8_t byte);
// Every byte reversed: a node keeps its first dot in bit 0, a picture in bit 7.
QByteArray DisplayBytes(const QByteArray& nodeData);

// Bytes per picture row: the node's height (bytes of dots), padded to a multiple of four.
int32_t RowStride(int32_t height);
// The rows (width of them, height bytes each) padded to the stride; missing bytes are white.
QByteArray PaddedRows(const QByteArray& displayed, int32_t height, int32_t width);
// The 48-byte description: the 40-byte header of a top-down one-bit picture
// (height x 8 dots wide, width rows) and the colours white and black.
QByteArray Description(int32_t height, int32_t width);
// The BMP file: its 14-byte header, the description and the padded rows.
QByteArray BmpFile(const QByteArray& displayed, int32_t height, int32_t width);

} // namespace NodeBitmap
