#pragma once
// Bit, shift, checksum and row-blit routines of the emulated printer, on the
// printer's 32-bit numbers and one-bit images; no shift ever overflows.

#include <QByteArray>

#include <cstdint>

namespace EmuBits {

// 2^bit (0x80000000 for 31); a bit outside 0..31 raises runtime error 5.
int32_t BitValue(int32_t bit);
int32_t BitOn(int32_t value, int32_t bit);
bool BitIsOn(int32_t value, int32_t bit);
int32_t BitClear(int32_t value, int32_t bit);

// Counts outside 0..31 give 0.
int32_t Shiftleft(int32_t value, int32_t count);
int32_t ShiftRight(int32_t value, int32_t count);         // the sign is copied in
int32_t ShiftRightUnsigned(int32_t value, int32_t count); // zeros are shifted in

int32_t NotBelowZero(int32_t value);
uint8_t LowByteOf(int32_t value);
int32_t TheGreaterOf(int32_t a, int32_t b);
int32_t TheLesserOf(int32_t a, int32_t b);

// The checksum test of a firmware download: 3 unsummed bytes, the image, and its
// 16-bit sum high byte first in the last two bytes. A length below 5 or beyond
// the data is False.
bool ISFWChecksumOK(const QByteArray& data, int32_t length);
bool ISFWChecksumOKStr(const QString& text);

// True when zlib compresses 1024 zero bytes at level 9.
bool CompressionSelfTest();

// Places count source bytes into the destination at bit `shift` (0..7, from the
// most significant bit) of destination byte `destStart`. With a shift, count + 1
// destination bytes are touched; bytes that lie outside either array are skipped.
void BlitBitRow(QByteArray& destination, const QByteArray& source, qsizetype destStart, qsizetype sourceStart,
                qsizetype count, uint8_t shift, bool orInto);

} // namespace EmuBits
