#include "printer/UploadFileChecks.h"

#include "platform/CodePage1252.h"

#include <zlib.h>

#include <cstdint>

namespace UploadFileChecks {

namespace {

uint32_t BigEndianAt(const QByteArray& bytes, qsizetype offset)
{
    uint32_t value = 0;
    for (qsizetype i = offset; i < offset + 4; ++i)
        value = (value << 8) | uint8_t(bytes[i]);
    return value;
}

} // namespace

bool CRC32FrameMatches(const QByteArray& bytes)
{
    const qsizetype n = bytes.size();
    if (n < 9 || uint64_t(BigEndianAt(bytes, 0)) + 8 != uint64_t(n))
        return false;
    const auto* payload = reinterpret_cast<const Bytef*>(bytes.constData() + 4);
    return uint32_t(crc32_z(0, payload, z_size_t(n - 8))) == BigEndianAt(bytes, n - 4);
}

bool CRC32FrameMatchesText(const QString& text) { return CRC32FrameMatches(platform::ToCp1252(text)); }

bool Sum16FrameMatches(const QByteArray& bytes)
{
    const qsizetype n = bytes.size();
    if (n < 2)
        return false;
    uint32_t sum = 0;
    for (qsizetype i = 3; i <= n - 3; ++i)
        sum = (sum & 0xFFFF) + ((sum >> 16) & 1) + uint8_t(bytes[i]);
    return sum == uint32_t(uint8_t(bytes[n - 2])) * 256 + uint8_t(bytes[n - 1]);
}

bool Sum16FrameMatchesText(const QString& text) { return Sum16FrameMatches(platform::ToCp1252(text)); }

} // namespace UploadFileChecks
