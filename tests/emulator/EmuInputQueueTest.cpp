#include "emulator/EmuInputQueue.h"

#include <gtest/gtest.h>

namespace {

TEST(EmuInputQueue, AReaderThatLacksBytesMovesNothing)
{
    EmuInputQueue queue;
    queue.Append("\x1B\x01\x02", 3);
    EXPECT_EQ(queue.GetByte(), 0x1B);
    EXPECT_THROW(queue.GetBytes(3), EmuShortInput);
    EXPECT_EQ(queue.Pos(), 1);
    EXPECT_EQ(queue.GetWord(), 0x0102);
    EXPECT_THROW(queue.GetByte(), EmuShortInput);
    EXPECT_THROW(queue.GetWord(), EmuShortInput);
    EXPECT_EQ(queue.GetBytes(0), QByteArray());
    EXPECT_EQ(queue.Pos(), 3);
    try {
        queue.GetByte();
    } catch (const EmuShortInput& shortInput) {
        EXPECT_EQ(shortInput.Number(), 1001);
    }
}

TEST(EmuInputQueue, LookAheadDoesNotMove)
{
    EmuInputQueue queue;
    queue.Append("abcab", 5);
    queue.GetByte();
    EXPECT_TRUE(queue.NextByteIs('b'));
    EXPECT_FALSE(queue.NextByteIs('a'));
    EXPECT_EQ(queue.FindInputByte('a'), 3);
    EXPECT_EQ(queue.FindInputByte('z'), -1);
    EXPECT_EQ(queue.BytesLeft(), 4);
    EXPECT_EQ(queue.GetBytes(4), "bcab");
    EXPECT_FALSE(queue.NextByteIs('b'));
}

TEST(EmuInputQueue, RewindCommitAndDrops)
{
    EmuInputQueue queue;
    queue.Append("0123456789", 10);
    queue.GetBytes(4);
    queue.Commit();
    queue.GetBytes(3);
    queue.Rewind();
    EXPECT_EQ(queue.Pos(), 4);
    queue.GetBytes(2);
    EXPECT_EQ(queue.DropCommitted(), 4);
    EXPECT_EQ(queue.Bytes(), "456789");
    EXPECT_EQ(queue.Pos(), 2);
    EXPECT_EQ(queue.CommitPos(), 0);
    queue.DropRead();
    EXPECT_EQ(queue.Bytes(), "6789");
    EXPECT_EQ(queue.Pos(), 0);
    queue.GetBytes(4);
    queue.DropRead();
    EXPECT_EQ(queue.Length(), 0);
}

// What the bound drops of a page is counted until the page is read whole.
TEST(EmuInputQueue, ThePagesDroppedBytesAreCountedUntilItEnds)
{
    EmuInputQueue queue;
    queue.Append("0123456789", 10);
    queue.GetBytes(4);
    queue.Commit();
    EXPECT_EQ(queue.DropCommitted(), 4);
    EXPECT_EQ(queue.DroppedOfPage(), 4);
    EXPECT_EQ(queue.DropAll(), 6);
    EXPECT_EQ(queue.Length(), 0);
    EXPECT_EQ(queue.DroppedOfPage(), 10);
    queue.Append("ab", 2);
    queue.GetByte();
    queue.DropRead();
    EXPECT_EQ(queue.DroppedOfPage(), 0) << "the next page starts whole";
    EXPECT_EQ(queue.Bytes(), "b");
    queue.GetByte();
    queue.Commit();
    EXPECT_EQ(queue.DropCommitted(), 1);
    EXPECT_EQ(queue.DroppedOfPage(), 1);
    queue.Clear();
    EXPECT_EQ(queue.DroppedOfPage(), 0) << "a reset starts afresh";
}

} // namespace
