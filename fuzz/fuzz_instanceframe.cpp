// Feeds the bytes of one connection between running copies to the frame reader.
#include "FuzzSupport.h"
#include "platform/InstanceFrame.h"

using platform::InstanceFrame;
using platform::InstanceFrameReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte is the size of the pieces the bytes arrive in.
    const size_t piece = data[0] + 1;
    InstanceFrameReader reader;
    bool damaged = false;
    for (size_t at = 1; at < size; at += piece) {
        reader.Append(fuzz::Bytes(data + at, std::min(piece, size - at)));
        for (;;) {
            InstanceFrame frame;
            const InstanceFrameReader::Status status = reader.Next(frame);
            if (status == InstanceFrameReader::Status::Damaged) {
                damaged = true;
                break;
            }
            // A damaged connection never yields another frame.
            fuzz::Require(!damaged);
            if (status == InstanceFrameReader::Status::NeedMore)
                break;
            fuzz::Require(uint32_t(frame.data.size()) <= InstanceFrame::MaxPayload);
            // A frame read is encoded to the same frame again.
            InstanceFrameReader again;
            again.Append(frame.Encode());
            InstanceFrame copy;
            fuzz::Require(again.Next(copy) == InstanceFrameReader::Status::Ready);
            fuzz::Require(copy.type == frame.type && copy.requestNumber == frame.requestNumber &&
                          copy.sender == frame.sender && copy.value == frame.value && copy.data == frame.data);
        }
    }
    return 0;
}
