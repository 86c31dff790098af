#include "CompressedForm.h"

#include "clsBytCompressor.h"
#include "platform/LargeBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <zlib.h>

namespace CompressedForm {

namespace {

// The output room the form has always been written with, which is more than
// zlib's own bound for every length.
std::optional<qsizetype> CompressionRoom(qsizetype length)
{
    const double room = std::floor(double(length) * 0.01 + double(length) + 13.0);
    if (room > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return qsizetype(room);
}

} // namespace

std::optional<int32_t> DeclaredLength(const QByteArray& form)
{
    const qsizetype separator = form.indexOf('\0');
    if (separator < 0)
        return std::nullopt;
    int64_t value = 0;
    for (qsizetype i = 0; i < separator; ++i) {
        const char c = form.at(i);
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    const int64_t streamLength = form.size() - separator - 1;
    if (value > streamLength * clsBytCompressor::MaxExpansion)
        return std::nullopt;
    return int32_t(value);
}

std::optional<QByteArray> Compress(const QByteArray& plain, int32_t& code)
{
    const std::optional<qsizetype> room = CompressionRoom(plain.size());
    if (!room) {
        code = Z_MEM_ERROR;
        return std::nullopt;
    }
    QByteArray form = QByteArray::number(plain.size());
    form.append('\0');
    const qsizetype headerLength = form.size();
    form.resize(headerLength + *room);
    uLongf written = uLongf(*room);
    code = compress2(reinterpret_cast<Bytef*>(form.data() + headerLength), &written,
                     reinterpret_cast<const Bytef*>(plain.constData()), uLong(plain.size()), Z_DEFAULT_COMPRESSION);
    if (code != Z_OK)
        return std::nullopt;
    form.truncate(headerLength + qsizetype(written));
    return form;
}

QByteArray Decompress(const QByteArray& form, int32_t declaredLength, char fill, int32_t& code)
{
    const qsizetype separator = form.indexOf('\0');
    // Only what the stream leaves unwritten is filled: a large form's bytes are
    // each written once, not filled and then written over.
    QByteArray plain = platform::UnwrittenBuffer(declaredLength);
    uLongf written = uLongf(declaredLength);
    code = uncompress(reinterpret_cast<Bytef*>(plain.data()), &written,
                      reinterpret_cast<const Bytef*>(form.constData() + separator + 1),
                      uLong(form.size() - separator - 1));
    std::fill(plain.begin() + qsizetype(written), plain.end(), fill);
    return plain;
}

QByteArray ReadablePrefix(const QByteArray& form)
{
    const qsizetype separator = form.indexOf('\0');
    z_stream stream{};
    if (separator < 0 || inflateInit(&stream) != Z_OK)
        return {};
    // zlib reads through next_in without writing.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(form.constData() + separator + 1));
    stream.avail_in = uInt(form.size() - separator - 1);
    const qint64 limit = qint64(stream.avail_in) * clsBytCompressor::MaxExpansion;
    QByteArray plain;
    char chunk[16384];
    // Ends where the stream does, is damaged or runs out.
    for (int code = Z_OK; code == Z_OK && plain.size() < limit;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        code = inflate(&stream, Z_NO_FLUSH);
        plain.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    return plain.left(limit);
}

} // namespace CompressedForm
