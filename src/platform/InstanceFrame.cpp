#include "InstanceFrame.h"

#include <QtEndian>

namespace platform {
namespace {
constexpr int kLengthSize = 4;
// type, request number, sender, value
constexpr int kHeaderSize = 1 + 4 + 4 + 4;

void PutU32(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

uint32_t U32At(const QByteArray& bytes, int offset) { return qFromBigEndian<uint32_t>(bytes.constData() + offset); }
} // namespace

QByteArray InstanceFrame::Encode() const
{
    QByteArray payload;
    payload.append(char(type));
    PutU32(payload, requestNumber);
    PutU32(payload, uint32_t(sender));
    PutU32(payload, uint32_t(value));
    if (type == Type::CopyData) {
        PutU32(payload, uint32_t(data.size()));
        payload.append(data);
    }
    QByteArray frame;
    PutU32(frame, uint32_t(payload.size()));
    return frame + payload;
}

void InstanceFrameReader::Append(const QByteArray& bytes)
{
    if (!m_damaged)
        m_buffer.append(bytes);
}

InstanceFrameReader::Status InstanceFrameReader::Next(InstanceFrame& frame)
{
    if (m_damaged)
        return Status::Damaged;
    if (m_buffer.size() < kLengthSize)
        return Status::NeedMore;
    const uint32_t length = U32At(m_buffer, 0);
    if (length < uint32_t(kHeaderSize) || length > InstanceFrame::MaxPayload) {
        m_damaged = true;
        m_buffer.clear();
        return Status::Damaged;
    }
    if (uint32_t(m_buffer.size() - kLengthSize) < length)
        return Status::NeedMore;

    const QByteArray payload = m_buffer.mid(kLengthSize, int(length));
    m_buffer.remove(0, kLengthSize + int(length));

    const auto type = InstanceFrame::Type(uint8_t(payload.at(0)));
    bool wellFormed = false;
    switch (type) {
    case InstanceFrame::Type::Message:
    case InstanceFrame::Type::Answer:
        wellFormed = length == uint32_t(kHeaderSize);
        break;
    case InstanceFrame::Type::CopyData:
        wellFormed = length >= uint32_t(kHeaderSize + 4) && U32At(payload, kHeaderSize) == length - kHeaderSize - 4;
        break;
    }
    if (!wellFormed) {
        m_damaged = true;
        m_buffer.clear();
        return Status::Damaged;
    }
    frame.type = type;
    frame.requestNumber = U32At(payload, 1);
    frame.sender = int32_t(U32At(payload, 5));
    frame.value = int32_t(U32At(payload, 9));
    frame.data = type == InstanceFrame::Type::CopyData ? payload.mid(kHeaderSize + 4) : QByteArray();
    return Status::Ready;
}

} // namespace platform
