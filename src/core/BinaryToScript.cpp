#include "BinaryToScript.h"

#include <algorithm>
#include <array>

namespace BinaryToScript {
namespace {

constexpr std::array<const char*, 32> kMnemonics = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",   "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUBS", "ESC", "FS", "GS", "RS", "US"};

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kRs = 0x1E;
constexpr uint8_t kLf = 0x0A;
constexpr char kLineBreak = '\r';
// The high length byte of the "l" block counts 256 bytes, up to this many.
constexpr qsizetype kMaxHighLength = 1024;

qsizetype Clamped(const QByteArray& data, int32_t count) { return std::clamp<qsizetype>(count, 0, data.size()); }

bool IsLiteral(uint8_t byte, uint8_t last) { return byte >= 32 && byte <= last && byte != '<' && byte != '>'; }

class KioskWriter {
public:
    explicit KioskWriter(bool padded) : m_padded(padded) {}

    void Literal(uint8_t byte) { m_text += char(byte); }
    void Decimal(uint8_t byte)
    {
        m_text += '<';
        m_text += m_padded ? QByteArray::number(byte).rightJustified(3, '0') : QByteArray::number(byte);
        m_text += '>';
    }
    void Mnemonic(uint8_t byte)
    {
        m_text += '<';
        m_text += kMnemonics[byte];
        m_text += '>';
    }
    // A character of an escape sequence: itself when it reads back as itself.
    void SequenceByte(uint8_t byte) { IsLiteral(byte, 126) ? Literal(byte) : Decimal(byte); }
    void LineBreak() { m_text += kLineBreak; }
    void Block(const QByteArray& bytes)
    {
        m_text += "<SEQ ";
        m_text += bytes.toHex().toUpper();
        m_text += '>';
    }
    bool Empty() const { return m_text.isEmpty(); }
    QByteArray Text() && { return std::move(m_text); }

private:
    bool m_padded;
    QByteArray m_text;
};

} // namespace

std::optional<QByteArray> BinaryToQuorvelSEQ(const QByteArray& data, int32_t count, int32_t lineWidth,
                                             const QByteArray& lineEnd)
{
    if (lineWidth < 8)
        return std::nullopt;
    const qsizetype perLine = (qsizetype(lineWidth) - 6) / 2;
    const qsizetype total = Clamped(data, count);
    QByteArray text;
    text.reserve((total / perLine + 1) * (2 * perLine + 6 + lineEnd.size()));
    for (qsizetype start = 0; start < total; start += perLine) {
        text += "<SEQ ";
        text += data.mid(start, std::min(perLine, total - start)).toHex().toUpper();
        text += '>';
        text += lineEnd;
    }
    return text;
}

QByteArray KioskPrinterBinaryToQuorvel(const QByteArray& data, int32_t count, bool padded)
{
    const qsizetype n = Clamped(data, count);
    const auto at = [&data](qsizetype i) { return uint8_t(data[i]); };
    KioskWriter out(padded);
    // Bytes still to be written as decimal numbers after a command that takes them.
    int numericLeft = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t b = at(i);
        if (numericLeft == 0 && IsLiteral(b, 127)) {
            out.Literal(b);
            continue;
        }
        if ((b == kEsc || b == kRs) && !out.Empty())
            out.LineBreak();
        if (numericLeft > 0 || b > 32)
            out.Decimal(b);
        else
            out.Mnemonic(b);
        if (i == n - 1)
            break;
        if (b == kLf && numericLeft == 0)
            out.LineBreak();
        if (b == kEsc) {
            const uint8_t command = at(++i);
            out.SequenceByte(command);
            if (i == n - 1)
                break;
            switch (command) {
            case '&': {
                const uint8_t next = at(++i);
                out.Literal(next);
                if (next == 'P')
                    numericLeft = 3;
                break;
            }
            case 'J':
            case 'j':
                numericLeft = 2;
                break;
            case 'Q':
                numericLeft = 3;
                break;
            case 'l':
            case 's':
            case 'S': {
                qsizetype length = 0;
                if (command == 'l') {
                    const uint8_t high = at(++i);
                    length = std::min<qsizetype>(qsizetype(high) * 256, kMaxHighLength);
                    out.Decimal(high);
                    if (i == n - 1)
                        return std::move(out).Text();
                }
                const uint8_t low = at(++i);
                length += low;
                out.Decimal(low);
                if (i == n - 1)
                    return std::move(out).Text();
                const qsizetype first = i + 1;
                // The data's final byte always stays outside the block.
                if (first + length >= n - 1)
                    length = (n - 1) - first;
                if (length > 0)
                    out.Block(data.mid(first, length));
                i = first + std::max<qsizetype>(length, 0) - 1;
                break;
            }
            default:
                break;
            }
        }
        if (numericLeft > 0)
            --numericLeft;
    }
    return std::move(out).Text();
}

} // namespace BinaryToScript
