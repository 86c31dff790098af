// The two checksum frames of printer files, on whole and damaged blocks.

#include "printer/UploadFileChecks.h"

#include "platform/CodePage1252.h"

#include <QByteArray>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace UploadFileChecks;

namespace {

QByteArray BigEndian(uint32_t value)
{
    return QByteArray(1, char(value >> 24)) + char(value >> 16) + char(value >> 8) + char(value);
}

// Length, payload and the CRC-32 of the payload.
QByteArray Framed(const QByteArray& payload)
{
    return BigEndian(uint32_t(payload.size())) + payload +
           BigEndian(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(payload.constData()), uInt(payload.size()))));
}

} // namespace

TEST(UploadFileChecksTest, CRC32FrameMatchesOnlyAWholeFrame)
{
    const QByteArray four("\x01\x02\xfe\xff", 4);
    const QByteArray good = Framed(four);
    QByteArray badCrc = good;
    badCrc[good.size() - 1] = char(badCrc[good.size() - 1] ^ 1);
    QByteArray lyingLength = good;
    lyingLength[0] = '\x7f';
    const struct {
        const char* what;
        QByteArray bytes;
        bool matches;
    } cases[] = {
        {"twelve bytes: length 4, payload, CRC", good, true},
        {"a larger payload", Framed(QByteArray(70000, 'f')), true},
        {"one byte more than the length says", good + 'x', false},
        {"one byte short", good.chopped(1), false},
        {"a changed CRC", badCrc, false},
        {"a length far beyond the file", lyingLength, false},
        {"the largest length", BigEndian(0xFFFFFFFF) + QByteArray(8, '\0'), false},
        {"eight zero bytes: no payload", QByteArray(8, '\0'), false},
        {"shorter than a header", QByteArray("\0\0\0", 3), false},
        {"nothing", QByteArray(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CRC32FrameMatches(c.bytes), c.matches) << c.what;
        EXPECT_EQ(CRC32FrameMatchesText(platform::FromCp1252(c.bytes)), c.matches) << c.what << " (text)";
    }
}

TEST(UploadFileChecksTest, Sum16FrameAddsACarryWithTheNextByteAndNeverReadsPastTheEnd)
{
    // 257 bytes 0xFF sum to 0xFFFF; the 258th passes it (0x100FE), and the
    // carry joins the sum with the next byte: 0xFE + 1 + 3, then + 1 = 0x0103.
    const QByteArray header("HDR");
    const QByteArray overflow = header + QByteArray(258, '\xff');
    const QByteArray carried = overflow + "\x03\x01";
    const struct {
        const char* what;
        QByteArray bytes;
        bool matches;
    } cases[] = {
        {"a carry added with the next byte", carried + "\x01\x03", true},
        {"a carry dropped", carried + "\x01\x02", false},
        {"a carry out of the last byte is not folded", overflow + QByteArray("\x00\xff", 2), false},
        {"three header bytes and a sum over one byte", QByteArray("abc\x05\x00\x05", 6), true},
        {"header bytes are not summed", QByteArray("\xff\xff\xff\x05\x00\x05", 6), true},
        {"two to five bytes sum nothing: zero matches", QByteArray("\x09\x09\x00\x00", 4), true},
        {"two bytes that are not zero", QByteArray("\x00\x01", 2), false},
        {"one byte", QByteArray("\x00", 1), false},
        {"nothing", QByteArray(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sum16FrameMatches(c.bytes), c.matches) << c.what;
        EXPECT_EQ(Sum16FrameMatchesText(platform::FromCp1252(c.bytes)), c.matches) << c.what << " (text)";
    }
}
