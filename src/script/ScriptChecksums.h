#pragma once
// The checksums of the HASH command: byte sums, the 16-bit CRC of the XMODEM
// family in its register form, and zlib's CRC-32 and Adler-32, each continuing
// from a start value.

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace script {

uint32_t Sum8(QByteArrayView data, uint32_t start);
uint32_t Sum16(QByteArrayView data, uint32_t start);
// The CRC-16/XMODEM shift register fed each byte at its low end, no
// reflection, no final XOR: fed the data and two zero bytes it yields the
// data's CRC-16/XMODEM. start holds 0..65535.
uint32_t CRC16CIS(QByteArrayView data, uint32_t start);
// The start value is the running value: 0 begins a CRC-32, 1 an Adler-32.
uint32_t Crc32(QByteArrayView data, uint32_t start);
uint32_t Adler32(QByteArrayView data, uint32_t start);

struct HashAlgorithm {
    QStringView name; // in capitals
    double maximumStart;
    uint32_t defaultStart;
    uint32_t (*compute)(QByteArrayView data, uint32_t start);
};
// The algorithm of a name given in capitals; null for an unknown name.
const HashAlgorithm* FindHashAlgorithm(QStringView name);

} // namespace script
