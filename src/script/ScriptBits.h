#pragma once
// The bit operations of the bit commands on 32-bit patterns and byte strings.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace script {

// Shifts with zeros shifted in; a count outside 0..31 gives 0.
int32_t Shiftleft(int32_t value, int32_t count);
int32_t ShiftRightZ(int32_t value, int32_t count);
// The mask of bit 0..31; 0 for any other bit number.
int32_t Power2(int32_t bit);
bool BitTest(int32_t value, int32_t bit);
int32_t BitSet(int32_t value, int32_t bit);
int32_t BitClear(int32_t value, int32_t bit);

// The complement of value in the width of its operand: the last width bytes
// for widths 1 to 3, four bytes for width 4, and leading zeros beyond that;
// an operand without bytes gives the fewest bytes of the complement.
QByteArray ComplementInWidth(uint32_t value, qsizetype width);

enum class MirrorMode : int32_t {
    WholeBitString = 0, // the last bit becomes the first
    BitsOfEachByte = 1,
    ByteOrder = 2,
};
QByteArray BitMirror(QByteArrayView data, MirrorMode mode);

} // namespace script
