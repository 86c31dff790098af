// Feeds firmware images to the checksum tests and the route choice: odd first
// byte, the rest becomes the payload of a container image with its length and
// CRC made to match; even, the rest is judged as it is.
#include "FuzzSupport.h"
#include "maintenance/upload/FirmwareChecksums.h"
#include "maintenance/upload/FirmwarePreparation.h"

#include <QtEndian>

#include <zlib.h>

namespace {

QByteArray Container(const QByteArray& payload)
{
    char length[4];
    char crc[4];
    qToBigEndian(uint32_t(payload.size()), length);
    qToBigEndian(uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(payload.constData()), uInt(payload.size()))), crc);
    return QByteArray(length, 4) + payload + QByteArray(crc, 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = fuzz::Bytes(data + 1, size - 1);
    const bool container = (data[0] & 1) != 0;
    const QByteArray image = container ? Container(rest) : rest;
    (void)FirmwareChecksums::IsValidHexChecksum(image);
    const bool valid = FirmwareChecksums::IsValidPacImage(image);
    if (container)
        fuzz::Require(valid);
    // A container is one exact length: one byte more or less never passes.
    fuzz::Require(!valid || !FirmwareChecksums::IsValidPacImage(image.chopped(1)));
    const FirmwarePreparation::Route route = FirmwarePreparation::ChooseRoute(11, image);
    fuzz::Require(valid == (route == FirmwarePreparation::Route::PvsBootware ||
                            route == FirmwarePreparation::Route::PvsFirmware));
    return 0;
}
