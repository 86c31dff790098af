#include "FirmwareChecksums.h"

#include <QtEndian>

#include <cstdint>

#include <zlib.h>

namespace FirmwareChecksums {

namespace {

constexpr qsizetype kPacLengthBytes = 4;
constexpr qsizetype kPacCrcBytes = 4;

uint32_t BigEndian32(const QByteArray& bytes, qsizetype offset)
{
    return qFromBigEndian<uint32_t>(bytes.constData() + offset);
}

} // namespace

bool IsValidHexChecksum(const QByteArray& image)
{
    const qsizetype n = image.size();
    if (n < 2)
        return false;
    uint32_t sum = 0;
    // The carry of each addition is folded into the next one only; a carry out
    // of the last addition leaves the sum above 16 bits, and the test fails.
    for (qsizetype i = 3; i < n - 2; ++i)
        sum = ((sum >> 16) & 1) + uint8_t(image.at(i)) + (sum & 0xFFFF);
    const uint32_t stored = uint32_t(uint8_t(image.at(n - 2))) << 8 | uint8_t(image.at(n - 1));
    return sum == stored;
}

bool IsValidPacImage(const QByteArray& image)
{
    const qsizetype n = image.size();
    if (n < kPacLengthBytes + kPacCrcBytes)
        return false;
    const uint64_t payloadLength = BigEndian32(image, 0);
    if (payloadLength + kPacLengthBytes + kPacCrcBytes != uint64_t(n))
        return false;
    const auto* payload = reinterpret_cast<const Bytef*>(image.constData() + kPacLengthBytes);
    const uLong crc = crc32(0L, payload, uInt(payloadLength));
    return uint32_t(crc) == BigEndian32(image, n - kPacCrcBytes);
}

} // namespace FirmwareChecksums
