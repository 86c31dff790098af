#pragma once
// The checksum tests of firmware images: the sum a HEX image carries in its
// last two bytes, and the CRC-32 that closes a PVS-Series container (PAC) image.

#include <QByteArray>

namespace FirmwareChecksums {

// The last two bytes hold, big-endian, the folded 16-bit sum of every byte from
// the fourth up to the one before them. Fewer than two bytes never pass.
bool IsValidHexChecksum(const QByteArray& image);

// A big-endian payload length L, the payload, and the big-endian zlib CRC-32 of
// the payload: exactly L + 8 bytes. The CRC is only computed when the length fits.
bool IsValidPacImage(const QByteArray& image);

} // namespace FirmwareChecksums
