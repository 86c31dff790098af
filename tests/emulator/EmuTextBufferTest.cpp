#include "emulator/EmuTextBuffer.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>

namespace {

using F = EmuAttributes::Field;

QByteArray Contents(const EmuTextBuffer& buffer)
{
    QByteArray bytes;
    for (int32_t i = 0; i < buffer.Length(); ++i)
        bytes.append(char(buffer.At(i)));
    return bytes;
}

// Commits a text byte as the emulator does: pending attribute changes first.
void Text(EmuTextBuffer& buffer, char c)
{
    if (!(buffer.Current == buffer.Recorded))
        buffer.CommitAttributes(0);
    buffer.Put(uint8_t(c));
}

TEST(EmuTextBuffer, RecordsHoldOnlyWhatChanged)
{
    struct Case {
        const char* name;
        std::function<void(EmuTextBuffer&)> steps;
        const char* expected;
    };
    const Case cases[] = {
        {"bold, then two characters",
         [](EmuTextBuffer& b) {
             b.Current[F::Bold] = 1;
             Text(b, 'A');
             Text(b, 'A');
         },
         "12804141"},
        {"bold on and off again",
         [](EmuTextBuffer& b) {
             b.Current[F::Bold] = 1;
             b.Current[F::Bold] = 0;
             Text(b, 'A');
         },
         "41"},
        {"font slot and underline in one record",
         [](EmuTextBuffer& b) {
             b.Current[F::FontSlot] = 3;
             b.Current[F::Underline] = 2;
             Text(b, 'A');
         },
         "114341"},
        {"alignment is sent once",
         [](EmuTextBuffer& b) {
             b.Current[F::Alignment] = 1;
             Text(b, 'A');
             b.Current[F::Italic] = 1;
             Text(b, 'B');
         },
         "14024114 0142"},
        {"forced records after a cancel",
         [](EmuTextBuffer& b) {
             b.CommitAttributes(0x0B);
             Text(b, 'X');
         },
         "110012001400 58"},
        {"width, height and reverse",
         [](EmuTextBuffer& b) {
             b.Current[F::WidthMinus1] = 2;
             b.Current[F::HeightMinus1] = 5;
             b.Current[F::Reverse] = 1;
             b.Current[F::Flag] = 2; // only the value 1 sets the bit
             Text(b, 'A');
         },
         "1110 1225 41"},
    };
    for (const Case& c : cases) {
        EmuTextBuffer buffer;
        c.steps(buffer);
        EXPECT_EQ(Contents(buffer).toHex().toUpper(), QByteArray::fromHex(c.expected).toHex().toUpper()) << c.name;
    }
}

TEST(EmuTextBuffer, ReplayingTheRecordsGivesTheAttributes)
{
    EmuAttributes a;
    EmuTextBuffer::ApplyAttributeRecord(a, 0x11, 0xFB);
    EXPECT_EQ(a[F::FontSlot], 3);
    EXPECT_EQ(a[F::Flag], 1);
    EXPECT_EQ(a[F::Reverse], 1);
    EXPECT_EQ(a[F::Underline], 7);
    EmuTextBuffer::ApplyAttributeRecord(a, 0x12, 0xA5);
    EXPECT_EQ(a[F::Bold], 1);
    EXPECT_EQ(a[F::HeightMinus1], 5);
    EXPECT_EQ(a[F::WidthMinus1], 2);
    EmuTextBuffer::ApplyAttributeRecord(a, 0x14, 0x05);
    EXPECT_EQ(a[F::Italic], 1);
    EXPECT_EQ(a[F::Alignment], 2);
    const EmuAttributes before = a;
    EmuTextBuffer::ApplyAttributeRecord(a, 0x13, 0xFF);
    EXPECT_EQ(a, before);
}

TEST(EmuTextBuffer, NeverWritesPastItsCapacity)
{
    EmuTextBuffer buffer;
    for (int i = 0; i < EmuTextBuffer::Capacity; ++i)
        buffer.Put('x');
    EXPECT_THROW(buffer.Put('x'), std::exception);
    buffer.Current[F::Bold] = 1;
    EXPECT_THROW(buffer.CommitAttributes(0), std::exception);
    EXPECT_EQ(buffer.Length(), EmuTextBuffer::Capacity);
}

} // namespace
