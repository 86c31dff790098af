#pragma once
// The framed messages that running copies exchange over their local sockets:
// a 32-bit big-endian payload length, then the payload; every length checked.

#include <QByteArray>

#include <cstdint>

namespace platform {

struct InstanceFrame {
    enum class Type : uint8_t {
        Message = 1,  // value = message ID
        CopyData = 2, // value = kind, data = the bytes
        Answer = 3,   // value = the receiver's answer to requestNumber
    };

    // Largest payload a frame may carry; copy data beyond it is refused.
    static constexpr uint32_t MaxPayload = 64 * 1024;
    static constexpr uint32_t MaxCopyData = MaxPayload - 32;

    Type type = Type::Message;
    // 0: a notification that wants no answer.
    uint32_t requestNumber = 0;
    int32_t sender = 0;
    int32_t value = 0;
    QByteArray data;

    QByteArray Encode() const;
};

// Cuts frames out of the bytes of one connection as they arrive.
class InstanceFrameReader {
public:
    enum class Status { NeedMore, Ready, Damaged };

    void Append(const QByteArray& bytes);
    // Takes the next whole frame out of the buffer. Damaged stays damaged: the
    // connection cannot be trusted to be in step again.
    Status Next(InstanceFrame& frame);

private:
    QByteArray m_buffer;
    bool m_damaged = false;
};

} // namespace platform
