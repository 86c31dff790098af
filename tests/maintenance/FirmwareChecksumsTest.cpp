#include "maintenance/upload/FirmwareChecksums.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(char(value));
    return bytes;
}

QByteArray BigEndian(uint32_t value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray PacImage(const QByteArray& payload)
{
    const auto crc = uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(payload.constData()), uInt(payload.size())));
    return BigEndian(uint32_t(payload.size())) + payload + BigEndian(crc);
}

struct Case {
    const char* name;
    QByteArray image;
    bool valid;
};

TEST(FirmwareChecksums, HexImageVerdicts)
{
    // The sum covers the fourth byte up to the one before the two checksum bytes.
    const Case cases[] = {
        {"good", Bytes({0xAA, 0xBB, 0xCC, 0x01, 0x02, 0x03, 0x00, 0x06}), true},
        {"first three bytes are not summed", Bytes({0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03, 0x00, 0x06}), true},
        {"damaged body", Bytes({0xAA, 0xBB, 0xCC, 0x01, 0x07, 0x03, 0x00, 0x06}), false},
        {"damaged checksum", Bytes({0xAA, 0xBB, 0xCC, 0x01, 0x02, 0x03, 0x01, 0x06}), false},
        {"all zero", QByteArray(12, '\0'), true},
        {"nothing summed", Bytes({0x12, 0x34}), false},
        {"nothing summed, zero sum", Bytes({0x00, 0x00}), true},
        {"truncated to one byte", Bytes({0x00}), false},
        {"empty", QByteArray(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirmwareChecksums::IsValidHexChecksum(c.image), c.valid) << c.name;
}

TEST(FirmwareChecksums, HexCarryIsFoldedIntoTheNextAdditionOnly)
{
    // 257 bytes of FF sum to FFFF; adding 01 carries out of 16 bits.
    const QByteArray full = QByteArray(3, '\0') + QByteArray(257, char(0xFF)) + Bytes({0x01});
    const Case cases[] = {
        // The carry is added with the next byte: 1 + 05 + 0000.
        {"carry folded", full + Bytes({0x05, 0x00, 0x06}), true},
        {"carry dropped", full + Bytes({0x05, 0x00, 0x05}), false},
        // A carry out of the last addition is never folded back: the low 16
        // bits match, yet the sum is 10000.
        {"carry at the end", full + Bytes({0x00, 0x00}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirmwareChecksums::IsValidHexChecksum(c.image), c.valid) << c.name;
}

TEST(FirmwareChecksums, PacImageVerdicts)
{
    const QByteArray payload("tagFILETYPE:APP;firmware body");
    const QByteArray good = PacImage(payload);
    QByteArray damagedPayload = good;
    damagedPayload[10] = char(damagedPayload.at(10) ^ 0x01);
    QByteArray damagedCrc = good;
    damagedCrc[good.size() - 1] = char(damagedCrc.at(good.size() - 1) ^ 0x80);
    QByteArray lengthOffByOne = good;
    lengthOffByOne[3] = char(lengthOffByOne.at(3) + 1);

    const Case cases[] = {
        {"good", good, true},
        {"empty payload", PacImage(QByteArray()), true},
        {"damaged payload", damagedPayload, false},
        {"damaged CRC", damagedCrc, false},
        {"length off by one", lengthOffByOne, false},
        {"truncated", good.left(good.size() - 1), false},
        {"trailing byte", good + '\0', false},
        {"length claims 4 GiB", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}), false},
        {"seven bytes", good.left(7), false},
        {"empty", QByteArray(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirmwareChecksums::IsValidPacImage(c.image), c.valid) << c.name;
}

TEST(FirmwareChecksums, ShortImagesAreJudgedOnTheirOwnBytes)
{
    // The bytes after the view would complete a valid image: a reader that
    // looked past the end would pass it.
    const QByteArray whole = PacImage(QByteArray());
    for (qsizetype length = 0; length < whole.size(); ++length) {
        const QByteArray view = QByteArray::fromRawData(whole.constData(), length);
        EXPECT_FALSE(FirmwareChecksums::IsValidPacImage(view)) << length;
    }
    const QByteArray hex = Bytes({0x00, 0x00});
    EXPECT_FALSE(FirmwareChecksums::IsValidHexChecksum(QByteArray::fromRawData(hex.constData(), 1)));
}

} // namespace
