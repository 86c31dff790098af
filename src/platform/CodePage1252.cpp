#include "CodePage1252.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {
namespace {
// Bytes 0x80 to 0x9F; all other bytes are their Latin-1 characters.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
constexpr uchar kFirstHigh = 0x80;
constexpr uchar kFirstLatin1 = 0xA0;

// The byte of every UTF-16 unit, '?' for the units the page lacks (surrogates
// included), so that a conversion is one lookup per unit.
using ByteTable = std::array<char, 0x10000>;
constexpr ByteTable kBytes = [] {
    ByteTable table{};
    for (std::size_t unit = 0; unit < table.size(); ++unit)
        table[unit] = unit < kFirstHigh || (unit >= kFirstLatin1 && unit <= 0xFF) ? static_cast<char>(unit) : '?';
    for (std::size_t high = 0; high < kHighControls.size(); ++high)
        table[kHighControls[high]] = static_cast<char>(kFirstHigh + high);
    return table;
}();

constexpr std::size_t kAsciiBlock = 32;

bool IsAscii(const ushort* block)
{
    ushort any = 0;
    for (std::size_t at = 0; at < kAsciiBlock; ++at)
        any |= block[at];
    return any < kFirstHigh;
}
} // namespace

QString FromCp1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    std::transform(bytes.begin(), bytes.end(), text.begin(), [](char byte) {
        const auto code = static_cast<uchar>(byte);
        return QChar(code >= kFirstHigh && code < kFirstLatin1 ? kHighControls[code - kFirstHigh] : char16_t{code});
    });
    return text;
}

QByteArray ToCp1252(const QString& text)
{
    QByteArray bytes;
    ToCp1252(text, bytes);
    return bytes;
}

void ToCp1252(const QString& text, QByteArray& bytes)
{
    bytes.resize(text.size());
    const ushort* from = text.utf16();
    const ushort* const end = from + text.size();
    char* out = bytes.data();
    for (; from != end; ++from) {
        // Runs of ASCII, most of every script, are narrowed a block at a time,
        // in a loop the compiler vectorises.
        while (std::size_t(end - from) >= kAsciiBlock && IsAscii(from)) {
            // Narrowed into an array of its own, which the source cannot alias.
            std::array<char, kAsciiBlock> narrow;
            std::copy(from, from + kAsciiBlock, narrow.begin());
            std::memcpy(out, narrow.data(), narrow.size());
            from += kAsciiBlock;
            out += kAsciiBlock;
        }
        if (from == end)
            break;
        *out++ = kBytes[*from];
        // A character outside the BMP gives one '?', not two.
        if (QChar::isHighSurrogate(*from) && from + 1 != end && QChar::isLowSurrogate(from[1]))
            ++from;
    }
    bytes.truncate(out - bytes.data());
}

} // namespace platform
