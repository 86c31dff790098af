#pragma once
// The bit operations of the bit commands that the shared bit helpers lack.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace script {

// A logical shift: zeros come in at bit 31. A count outside 0..31 gives 0.
int32_t ShiftRightZ(int32_t value, int32_t count);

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
