#include "CodePage1252.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {
// Bytes 0x80 to 0x9F; all other bytes are their Latin-1 characters.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
constexpr uchar kFirstHigh = 0x80;
constexpr uchar kFirstLatin1 = 0xA0;

char ToByte(char32_t code)
{
    if (code < kFirstHigh || (code >= kFirstLatin1 && code <= 0xFF))
        return static_cast<char>(code);
    const auto found = std::find(kHighControls.begin(), kHighControls.end(), code);
    return found == kHighControls.end() ? '?' : static_cast<char>(kFirstHigh + (found - kHighControls.begin()));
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
    QByteArray bytes(text.size(), Qt::Uninitialized);
    qsizetype out = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text.at(at).unicode();
        // A character outside the BMP gives one '?', not two.
        if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && QChar::isLowSurrogate(text.at(at + 1).unicode()))
            ++at;
        bytes[out++] = ToByte(unit);
    }
    bytes.truncate(out);
    return bytes;
}

} // namespace platform
