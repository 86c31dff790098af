#include "emulator/EmuInputQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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
    EXPECT_EQ(queue.DropCommitted(9), 4);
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
    EXPECT_EQ(queue.DropCommitted(4), 4);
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
    EXPECT_EQ(queue.DropCommitted(1), 1);
    EXPECT_EQ(queue.DroppedOfPage(), 1);
    queue.Clear();
    EXPECT_EQ(queue.DroppedOfPage(), 0) << "a reset starts afresh";
}

// The queue drops its front in place and moves what it holds only now and
// then: a plain model that erases at once says what it must hold after every
// step of a seeded random mix of everything the emulator does with it.
TEST(EmuInputQueue, DroppingTheFrontKeepsWhatAPlainQueueKeeps)
{
    struct Model {
        QByteArray bytes;
        qsizetype pos = 0;
        qsizetype commitPos = 0;
        qsizetype dropped = 0;
    };
    std::mt19937 random(1729);
    const auto below = [&](qsizetype bound) { return qsizetype(random() % size_t(bound)); };
    EmuInputQueue queue;
    Model model;
    char next = 0;
    for (int step = 0; step < 20000; ++step) {
        switch (below(7)) {
        case 0: {
            QByteArray delivery;
            for (qsizetype n = below(40); n > 0; --n)
                delivery.append(next++);
            queue.Append(delivery.constData(), delivery.size());
            model.bytes += delivery;
            break;
        }
        case 1: {
            const qsizetype count = std::min(below(12), model.bytes.size() - model.pos);
            ASSERT_EQ(queue.GetBytes(count), model.bytes.mid(model.pos, count));
            model.pos += count;
            break;
        }
        case 2:
            queue.Commit();
            model.commitPos = model.pos;
            break;
        case 3: {
            const qsizetype most = below(30);
            const qsizetype dropped = std::min(most, model.commitPos);
            ASSERT_EQ(queue.DropCommitted(most), dropped);
            model.bytes.remove(0, dropped);
            model.pos -= dropped;
            model.commitPos -= dropped;
            model.dropped += dropped;
            break;
        }
        case 4:
            queue.Rewind();
            model.pos = model.commitPos;
            break;
        case 5:
            if (below(10) == 0) {
                queue.DropRead();
                model.bytes.remove(0, model.pos);
                model.commitPos = std::max<qsizetype>(0, model.commitPos - model.pos);
                model.pos = 0;
                model.dropped = 0;
            }
            break;
        default:
            if (below(50) == 0) {
                ASSERT_EQ(queue.DropAll(), model.bytes.size());
                model.dropped += model.bytes.size();
                model = {QByteArray(), 0, 0, model.dropped};
            }
            break;
        }
        ASSERT_EQ(queue.Bytes(), model.bytes) << "step " << step;
        const qsizetype most = below(50);
        ASSERT_EQ(queue.ReadBytes(most), model.bytes.left(model.pos).right(most)) << "step " << step;
        ASSERT_EQ(queue.Pos(), model.pos) << "step " << step;
        ASSERT_EQ(queue.CommitPos(), model.commitPos) << "step " << step;
        ASSERT_EQ(queue.DroppedOfPage(), model.dropped) << "step " << step;
        if (model.pos < model.bytes.size()) {
            ASSERT_EQ(queue.At(model.pos), uint8_t(model.bytes[model.pos])) << "step " << step;
            const char last = model.bytes.back();
            ASSERT_EQ(queue.FindInputByte(uint8_t(last)), model.bytes.indexOf(last, model.pos)) << "step " << step;
        }
    }
}

} // namespace
