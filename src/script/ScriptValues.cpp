#include "script/ScriptValues.h"

#include <algorithm>
#include <cmath>

namespace script {

namespace {

constexpr double kOverflow = MaxUnsignedValue + 1.0;

uint8_t HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return uint8_t(c - 'a' + 10);
    return 0;
}

// "8" reads as 8: octal lists have always taken it, adding into the next bit group.
uint8_t OctalDigitValue(char c) { return c >= '1' && c <= '8' ? uint8_t(c - '0') : 0; }

double DigitsValue(QByteArrayView digits, double base)
{
    double value = 0;
    for (const char c : digits) {
        value = value * base + HexDigitValue(c);
        if (value > MaxUnsignedValue)
            return kOverflow;
    }
    return value;
}

} // namespace

int32_t ByteWidth(double value)
{
    if (value >= kOverflow)
        return -1;
    if (value >= 16777216.0)
        return 4;
    if (value >= 65536.0)
        return 3;
    return value >= 256.0 ? 2 : 1;
}

int32_t NumberBytes(double value, int32_t minimumWidth, std::array<char, 4>& bytes)
{
    if (value < 0)
        value += kOverflow;
    if (!(value >= 0) || value >= kOverflow)
        return 0;
    const auto width = std::max(ByteWidth(value), minimumWidth);
    auto number = uint32_t(value);
    for (int32_t at = width - 1; at >= 0; --at) {
        bytes[size_t(at)] = char(number & 0xFF);
        number >>= 8;
    }
    return width;
}

QByteArray GetByteArrayFromDouble(double value, int32_t minimumWidth)
{
    std::array<char, 4> number;
    const int32_t count = NumberBytes(value, std::min(minimumWidth, 4), number);
    if (count == 0)
        return {};
    QByteArray bytes(std::max(minimumWidth, count) - count, '\0');
    bytes.append(number.data(), count);
    return bytes;
}

QByteArray GetReadableStringFromDouble(double value)
{
    // Adding 0.0 turns a negative zero into the plain "0".
    return QByteArray::number(std::trunc(value) + 0.0, 'f', 0);
}

double DecimalValue(QByteArrayView digits) { return DigitsValue(digits, 10); }

double HexConstantValue(QByteArrayView constant)
{
    return DigitsValue(constant.sliced(std::min<qsizetype>(2, constant.size())), 16);
}

void HexDigitsInto(QByteArrayView digits, char* out)
{
    const qsizetype count = digits.size();
    qsizetype from = 0;
    if (count % 2 == 1)
        *out++ = char(HexDigitValue(digits[from++]));
    for (; from < count; from += 2)
        *out++ = char(HexDigitValue(digits[from]) << 4 | HexDigitValue(digits[from + 1]));
}

QByteArray HexDigitsToBytes(QByteArrayView digits)
{
    QByteArray bytes(HexBytesCount(digits), Qt::Uninitialized);
    HexDigitsInto(digits, bytes.data());
    return bytes;
}

void BinaryDigitsInto(QByteArrayView digits, char* out)
{
    const qsizetype count = digits.size();
    const qsizetype width = BinaryBytesCount(digits);
    std::fill(out, out + width, '\0');
    for (qsizetype k = 0; k < count; ++k) {
        if (digits[count - 1 - k] == '1')
            out[width - 1 - k / 8] = char(uint8_t(out[width - 1 - k / 8]) | 1u << (k % 8));
    }
}

QByteArray BinaryDigitsToBytes(QByteArrayView digits)
{
    QByteArray bytes(BinaryBytesCount(digits), Qt::Uninitialized);
    BinaryDigitsInto(digits, bytes.data());
    return bytes;
}

QByteArray OctalDigitsToBytes(QByteArrayView digits)
{
    const qsizetype count = digits.size();
    const qsizetype width = (3 * count + 7) / 8;
    // One spare byte in front, so that no digit can step before the start.
    QByteArray bytes(width + 1, '\0');
    qsizetype at = width;
    int offset = 0;
    const auto add = [&](unsigned bits) { bytes[at] = char(uint8_t(bytes[at]) + bits); };
    for (qsizetype k = count - 1; k >= 0; --k) {
        const unsigned d = OctalDigitValue(digits[k]);
        if (offset < 6) {
            add(d << offset);
            offset += 3;
            continue;
        }
        if (offset == 6)
            add((d & 3) << 6);
        else if (offset == 7)
            add((d & 1) << 7);
        --at;
        bytes[at] = char(offset == 6 ? (d & 4) >> 2 : offset == 7 ? (d & 6) >> 1 : d);
        offset -= 5;
    }
    return bytes.sliced(1);
}

} // namespace script
