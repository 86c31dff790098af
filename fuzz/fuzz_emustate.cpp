// Feeds emulator state images to their reader.
#include "FuzzSupport.h"
#include "emulator/EmuStateFile.h"

using namespace EmuStateFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses: odd means the rest is a body, packed into an
    // image by the real writer so that the fuzzer gets past zlib and the CRC;
    // even means the rest is a whole image.
    const QByteArray rest = fuzz::Bytes(data + 1, size - 1);
    QByteArray image = rest;
    if (data[0] & 1) {
        int zlibResult = 0;
        const std::optional<QByteArray> built = BuildImage(rest, zlibResult);
        fuzz::Require(built.has_value());
        image = *built;
    }
    for (const bool strict : {true, false}) {
        QByteArray body;
        const ImageResult unpacked = Unpack(image, ImageCheck{strict}, body);
        if (data[0] & 1)
            fuzz::Require(unpacked == ImageResult::Ok && body == rest);
        if (unpacked != ImageResult::Ok)
            continue;
        fuzz::Require(body.size() <= MaxRawLength);
        State state;
        const ParsedBody parsed = ParseBody(body, state);
        if (parsed.Result == BodyResult::Damaged)
            continue;
        // A usable state is written back and reads as a complete body again.
        const QByteArray packed = PackBody(state.Flash, state.Parameters);
        State again;
        fuzz::Require(ParseBody(packed, again).Result == BodyResult::Complete);
        // Whatever was read, the first write is the state: writing what it reads
        // back gives the same bytes. A complete body is stored exactly as read.
        fuzz::Require(PackBody(again.Flash, again.Parameters) == packed);
        if (parsed.Result == BodyResult::Complete)
            fuzz::Require(packed == body);
    }
    return 0;
}
