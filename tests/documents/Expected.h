#pragma once
// Expected bytes of the stored-file formats, built straight from zlib and the
// field layouts so that tests never compare the code with its own output.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

#include <zlib.h>

namespace expected {

inline QByteArray Le32(int64_t value)
{
    char bytes[4];
    qToLittleEndian(uint32_t(value), bytes);
    return QByteArray(bytes, 4);
}

inline QByteArray Le16(int value)
{
    char bytes[2];
    qToLittleEndian(uint16_t(value), bytes);
    return QByteArray(bytes, 2);
}

inline uint32_t Crc(const QByteArray& bytes)
{
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// The bytes followed by the CRC-32 of them.
inline QByteArray WithCrc(QByteArray bytes) { return bytes + Le32(Crc(bytes)); }

// zlib's own stream of the bytes at the default level.
inline QByteArray ZlibStream(const QByteArray& plain)
{
    uLongf length = compressBound(uLong(plain.size()));
    QByteArray stream(qsizetype(length), '\0');
    compress2(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(plain.constData()),
              uLong(plain.size()), Z_DEFAULT_COMPRESSION);
    stream.truncate(qsizetype(length));
    return stream;
}

inline QByteArray CompressedForm(const QByteArray& plain)
{
    return QByteArray::number(plain.size()) + '\0' + ZlibStream(plain);
}

// A record with the given fields in their order.
inline QByteArray Record(bool isDefined, const QByteArray& name, const QByteArray& description,
                         const QByteArray& originalFileName, const QByteArray& fileType, int32_t compressionFormat,
                         const QByteArray& general, int32_t generalLong, const QByteArray& data)
{
    QByteArray body;
    body += isDefined ? char(0xFF) : char(0);
    for (const QByteArray* field : {&name, &description, &originalFileName, &fileType})
        body += Le32(field->size()) + *field;
    body += Le32(compressionFormat) + Le32(general.size()) + general + Le32(generalLong) + Le32(data.size()) + data;
    return WithCrc(Le32(body.size() + 4) + body);
}

} // namespace expected
