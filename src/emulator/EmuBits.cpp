#include "EmuBits.h"

#include "core/RaisedError.h"
#include "platform/CodePage1252.h"

#include <zlib.h>

#include <array>

namespace EmuBits {

int32_t BitValue(int32_t bit)
{
    if (bit < 0 || bit > 31)
        throw RaisedError(RuntimeError::InvalidProcedureCall, QStringLiteral("clsEmulator"),
                          QStringLiteral("Invalid procedure call or argument"));
    return static_cast<int32_t>(uint32_t(1) << bit);
}

int32_t BitOn(int32_t value, int32_t bit) { return value | BitValue(bit); }

bool BitIsOn(int32_t value, int32_t bit) { return (value & BitValue(bit)) != 0; }

int32_t BitClear(int32_t value, int32_t bit) { return value & ~BitValue(bit); }

int32_t Shiftleft(int32_t value, int32_t count)
{
    if (count < 0 || count > 31)
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(value) << count);
}

int32_t ShiftRight(int32_t value, int32_t count)
{
    if (count < 0 || count > 31)
        return 0;
    return value >> count; // arithmetic on every compiler this builds with (C++20)
}

int32_t ShiftRightUnsigned(int32_t value, int32_t count)
{
    if (count < 0 || count > 31)
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(value) >> count);
}

int32_t NotBelowZero(int32_t value) { return value < 0 ? 0 : value; }

uint8_t LowByteOf(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF); }

int32_t TheGreaterOf(int32_t a, int32_t b) { return a > b ? a : b; }

int32_t TheLesserOf(int32_t a, int32_t b) { return a < b ? a : b; }

bool ISFWChecksumOK(const QByteArray& data, int32_t length)
{
    if (length < 5 || length > data.size())
        return false;
    const auto at = [&data](int32_t i) { return int32_t(static_cast<uint8_t>(data[i])); };
    const int32_t expected = at(length - 2) * 256 + at(length - 1);
    int32_t sum = 0;
    for (int32_t i = 3; i <= length - 3; ++i) {
        const int32_t carry = ShiftRight(sum, 16) & 1;
        sum = (sum & 0xFFFF) + at(i) + carry;
    }
    return sum == expected;
}

bool ISFWChecksumOKStr(const QString& text)
{
    const QByteArray bytes = platform::ToCp1252(text);
    return ISFWChecksumOK(bytes, int32_t(bytes.size()));
}

bool CompressionSelfTest()
{
    const std::array<Bytef, 1024> source{};
    std::array<Bytef, 1048> destination{};
    uLongf destinationLength = 1047;
    return compress2(destination.data(), &destinationLength, source.data(), source.size(), 9) == Z_OK;
}

namespace {

// ORs or writes one byte of a blit; positions outside the destination are skipped.
void PutByte(QByteArray& destination, qsizetype index, uint8_t value, bool orInto)
{
    if (index < 0 || index >= destination.size())
        return;
    char& target = destination[index];
    target = static_cast<char>(orInto ? (static_cast<uint8_t>(target) | value) : value);
}

uint8_t SourceByte(const QByteArray& source, qsizetype index)
{
    return index >= 0 && index < source.size() ? static_cast<uint8_t>(source[index]) : 0;
}

} // namespace

void BlitBitRow(QByteArray& destination, const QByteArray& source, qsizetype destStart, qsizetype sourceStart,
                qsizetype count, uint8_t shift, bool orInto)
{
    if (count <= 0)
        return;
    shift &= 7;
    if (shift == 0) {
        for (qsizetype i = 0; i < count; ++i)
            PutByte(destination, destStart + i, SourceByte(source, sourceStart + i), orInto);
        return;
    }
    for (qsizetype group = 0; group < count; group += 3) {
        const qsizetype inGroup = std::min<qsizetype>(3, count - group);
        uint32_t bits = 0;
        for (qsizetype i = 0; i < inGroup; ++i)
            bits |= uint32_t(SourceByte(source, sourceStart + group + i)) << (24 - 8 * i);
        bits >>= shift;
        const qsizetype at = destStart + group;
        // The first byte holds the tail of the previous group (or the bits in
        // front of the shift), so it is always ORed.
        PutByte(destination, at, static_cast<uint8_t>(bits >> 24), true);
        for (qsizetype i = 1; i <= inGroup; ++i)
            PutByte(destination, at + i, static_cast<uint8_t>(bits >> (24 - 8 * i)), orInto);
    }
}

} // namespace EmuBits
