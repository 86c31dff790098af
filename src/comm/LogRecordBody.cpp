#include "LogRecordBody.h"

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
