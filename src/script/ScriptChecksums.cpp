#include "script/ScriptChecksums.h"

#include <zlib.h>

#include <array>

namespace script {

namespace {

// The table of the polynomial 0x1021, most significant bit first.
constexpr std::array<uint16_t, 256> kCrc16Table = [] {
    std::array<uint16_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1;
        table[i] = uint16_t(crc);
    }
    return table;
}();

uint32_t ByteSum(QByteArrayView data, uint32_t start, uint32_t mask)
{
    uint32_t sum = start & mask;
    for (const char byte : data)
        sum = (sum + uint8_t(byte)) & mask;
    return sum;
}

constexpr std::array<HashAlgorithm, 5> kAlgorithms{{
    {u"SUM8", 4294967295.0, 0, Sum8},
    {u"SUM16", 4294967295.0, 0, Sum16},
    {u"CRCXMODEM-NA", 65535.0, 0, CRC16CIS},
    {u"CRC32", 4294967295.0, 0, Crc32},
    {u"ADLER32", 4294967295.0, 1, Adler32},
}};

} // namespace

uint32_t Sum8(QByteArrayView data, uint32_t start) { return ByteSum(data, start, 0xFF); }

uint32_t Sum16(QByteArrayView data, uint32_t start) { return ByteSum(data, start, 0xFFFF); }

uint32_t CRC16CIS(QByteArrayView data, uint32_t start)
{
    uint32_t crc = start & 0xFFFF;
    for (const char byte : data)
        crc = ((crc << 8) ^ kCrc16Table[(crc >> 8) & 0xFF] ^ uint8_t(byte)) & 0xFFFF;
    return crc;
}

uint32_t Crc32(QByteArrayView data, uint32_t start)
{
    return uint32_t(crc32_z(start, reinterpret_cast<const Bytef*>(data.data()), z_size_t(data.size())));
}

uint32_t Adler32(QByteArrayView data, uint32_t start)
{
    return uint32_t(adler32_z(start, reinterpret_cast<const Bytef*>(data.data()), z_size_t(data.size())));
}

const HashAlgorithm* FindHashAlgorithm(QStringView name)
{
    for (const HashAlgorithm& algorithm : kAlgorithms)
        if (algorithm.name == name)
            return &algorithm;
    return nullptr;
}

} // namespace script
