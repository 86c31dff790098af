// Feeds printer files to the two checksum frame checks of the upload window.
#include "FuzzSupport.h"
#include "printer/UploadFileChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const bool framed = UploadFileChecks::CRC32FrameMatches(bytes);
    // A frame is its length field, at least one payload byte and the CRC-32.
    fuzz::Require(!framed || (bytes.size() >= 9 &&
                              quint64(qFromBigEndian<quint32>(bytes.constData())) + 8 == quint64(bytes.size())));
    (void)UploadFileChecks::Sum16FrameMatches(bytes);
    return 0;
}
