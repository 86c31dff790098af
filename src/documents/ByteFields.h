#pragma once
// Little-endian fields of the stored-file formats: appending them to a buffer,
// and reading them back without ever reading past the end of the input.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace ByteFields {

void AppendInt32(QByteArray& buffer, int32_t value);
void AppendUInt16(QByteArray& buffer, uint16_t value);
int32_t Int32At(QByteArrayView data, qsizetype offset);

// The CRC-32 (zlib's, started from 0) of the bytes.
uint32_t Crc32(QByteArrayView data);

// Reads fields in order. A read that would run past the end marks the reader
// failed; every later read then yields zero or empty bytes, so a caller checks
// Failed() once after the last field.
class Reader {
public:
    explicit Reader(QByteArrayView data) : m_data(data) {}

    int32_t Int32();
    uint32_t UInt32();
    uint16_t UInt16();
    // count bytes; a negative count or one past the end fails.
    QByteArray Bytes(qint64 count);

    qsizetype Remaining() const { return m_data.size() - m_position; }
    bool Failed() const { return m_failed; }

private:
    bool Take(qint64 count, QByteArrayView& taken);

    QByteArrayView m_data;
    qsizetype m_position = 0;
    bool m_failed = false;
};

} // namespace ByteFields
