#pragma once
// What the two compressed dot-line forms share of their packet layout.

#include <QByteArray>

#include <algorithm>

namespace RasterPackets {

// Bytes copied unchanged: packets of at most 127 bytes, each behind 128 + its count.
inline void AppendLiterals(QByteArray& out, const char* bytes, qsizetype count)
{
    for (qsizetype done = 0; done < count; done += 127) {
        const qsizetype step = std::min<qsizetype>(count - done, 127);
        out.append(char(0x80 + step)).append(bytes + done, step);
    }
}

// A run packet pays from four equal bytes on.
inline bool RunStartsAt(const char* bytes, qsizetype p)
{
    return bytes[p] == bytes[p + 1] && bytes[p] == bytes[p + 2] && bytes[p] == bytes[p + 3];
}

} // namespace RasterPackets
