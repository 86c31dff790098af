#include "ByteFields.h"

#include <QtEndian>

#include <zlib.h>

namespace ByteFields {

void AppendInt32(QByteArray& buffer, int32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    buffer.append(bytes, 4);
}

void AppendUInt16(QByteArray& buffer, uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    buffer.append(bytes, 2);
}

int32_t Int32At(QByteArrayView data, qsizetype offset) { return qFromLittleEndian<int32_t>(data.data() + offset); }

uint32_t Crc32(QByteArrayView data)
{
    return uint32_t(crc32_z(0L, reinterpret_cast<const Bytef*>(data.data()), size_t(data.size())));
}

bool Reader::Take(qint64 count, QByteArrayView& taken)
{
    if (m_failed || count < 0 || count > Remaining()) {
        m_failed = true;
        return false;
    }
    taken = m_data.sliced(m_position, qsizetype(count));
    m_position += qsizetype(count);
    return true;
}

int32_t Reader::Int32()
{
    QByteArrayView taken;
    return Take(4, taken) ? qFromLittleEndian<int32_t>(taken.data()) : 0;
}

uint32_t Reader::UInt32()
{
    QByteArrayView taken;
    return Take(4, taken) ? qFromLittleEndian<uint32_t>(taken.data()) : 0;
}

uint16_t Reader::UInt16()
{
    QByteArrayView taken;
    return Take(2, taken) ? qFromLittleEndian<uint16_t>(taken.data()) : 0;
}

QByteArray Reader::Bytes(qint64 count)
{
    QByteArrayView taken;
    return Take(count, taken) ? taken.toByteArray() : QByteArray();
}

} // namespace ByteFields
