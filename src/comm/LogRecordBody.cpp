#include "LogRecordBody.h"

#include <algorithm>
#include <array>

namespace LogRecordBody {
namespace {
constexpr std::array<const char*, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS", "GS", "RS", "US"};

const char* BracketedName(uint8_t byte)
{
    if (byte < kControlNames.size())
        return kControlNames[byte];
    switch (byte) {
    case '<':
        return "LT";
    case '>':
        return "GT";
    case 127:
        return "DEL";
    default:
        return nullptr;
    }
}
} // namespace

QByteArray SeqHex(const QByteArray& data, int32_t count, int32_t lineWidth, const QByteArray& lineEnd)
{
    // A width the settings file made too small still gives readable lines
    // instead of none at all.
    const qsizetype perLine = std::max<qsizetype>(1, (qsizetype(lineWidth) - 6) / 2);
    const qsizetype total = std::clamp<qsizetype>(count, 0, data.size());
    QByteArray text;
    for (qsizetype start = 0; start < total; start += perLine) {
        text += "<SEQ ";
        text += data.mid(start, std::min(perLine, total - start)).toHex().toUpper();
        text += '>';
        text += lineEnd;
    }
    return text;
}

QByteArray Notation(const QByteArray& data)
{
    QByteArray text;
    text.reserve(data.size());
    for (const char byte : data) {
        if (const char* name = BracketedName(uint8_t(byte)))
            text += '<' + QByteArray(name) + '>';
        else
            text += byte;
    }
    return text;
}

} // namespace LogRecordBody
