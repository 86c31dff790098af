// Feeds return data to the formatter in every conversion format.
#include "FuzzSupport.h"
#include "script/commands/clsFormatter.h"

#include <QtEndian>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Format, bytes per hex-dump line and length to convert (signed, so that
    // the values below their range are tried too), then the data. Lines stay
    // short: every line of a dump is as wide as a full one, and no caller
    // changes the 16 bytes a line holds.
    constexpr size_t kChoices = 4;
    if (size < kChoices)
        return 0;
    clsFormatter formatter;
    formatter.setConversionFormat(int8_t(data[0]) % 20);
    formatter.setHexStringSize(int8_t(data[1]));
    const int32_t length = qFromLittleEndian<int16_t>(data + 2);
    const QByteArray bytes = fuzz::Bytes(data + kChoices, size - kChoices);
    QByteArray result;
    formatter.Format(bytes, result, length);
    const qsizetype converted = std::clamp<qsizetype>(length, 0, bytes.size());
    if (formatter.ConversionFormat() == clsFormatter::FormatUnchanged)
        fuzz::Require(result == bytes.left(converted));
    // No format spends more than a line's worth of text on a byte, and a dump
    // pads its last line to the width of a full one.
    fuzz::Require(result.size() <= 128 * (converted + 1) + 4 * formatter.HexStringSize());
    return 0;
}
