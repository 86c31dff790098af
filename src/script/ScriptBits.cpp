#include "script/ScriptBits.h"

#include "script/ScriptValues.h"

#include <algorithm>
#include <array>

namespace script {

namespace {

// Entry i is i with its bit order reversed.
constexpr std::array<uint8_t, 256> kMirrorTable = [] {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        int mirrored = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (i & (1 << bit))
                mirrored |= 0x80 >> bit;
        table[i] = uint8_t(mirrored);
    }
    return table;
}();

} // namespace

int32_t ShiftRightZ(int32_t value, int32_t count)
{
    return count >= 0 && count <= 31 ? int32_t(uint32_t(value) >> count) : 0;
}

QByteArray ComplementInWidth(uint32_t value, qsizetype width)
{
    const uint32_t complement = ~value;
    if (width <= 0)
        return GetByteArrayFromDouble(complement, 0);
    const qsizetype kept = std::min<qsizetype>(width, 4);
    QByteArray bytes(width, '\0');
    for (qsizetype i = 0; i < kept; ++i)
        bytes[bytes.size() - 1 - i] = char(complement >> (8 * i));
    return bytes;
}

QByteArray BitMirror(QByteArrayView data, MirrorMode mode)
{
    const qsizetype n = data.size();
    QByteArray out(n, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t byte = uint8_t(data[i]);
        switch (mode) {
        case MirrorMode::WholeBitString:
            out[n - 1 - i] = char(kMirrorTable[byte]);
            break;
        case MirrorMode::BitsOfEachByte:
            out[i] = char(kMirrorTable[byte]);
            break;
        case MirrorMode::ByteOrder:
            out[n - 1 - i] = char(byte);
            break;
        }
    }
    return out;
}

} // namespace script
