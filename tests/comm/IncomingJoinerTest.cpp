// The joiner driven tick by tick with a port that hands out prepared pieces.

#include "comm/IncomingJoiner.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

class IncomingJoinerTest : public ::testing::Test {
protected:
    // Every look at the port hands over the next piece; an empty one is a quiet look.
    std::deque<QByteArray> port;
    std::vector<QByteArray> blocks;
    int32_t quietMs = 50;
    IncomingJoiner joiner{[this] { return Poll(); }, [this] { return quietMs; }};

    void SetUp() override
    {
        QObject::connect(&joiner, &IncomingJoiner::Joined, [this](const QByteArray& data) { blocks.push_back(data); });
    }

    int32_t Poll()
    {
        if (port.empty())
            return 0;
        const QByteArray piece = port.front();
        port.pop_front();
        if (!piece.isEmpty())
            joiner.AddPolled(piece, int32_t(piece.size()));
        return int32_t(piece.size());
    }
};

TEST_F(IncomingJoinerTest, PiecesThatKeepComingGoOutAsOneBlockAfterAFastAndAQuietLook)
{
    EXPECT_EQ(joiner.AddPolled("AB", 2), 2);
    port = {"CD", "", "EF", "", ""};
    joiner.Tick(); // CD
    joiner.Tick(); // quiet: the quiet time starts
    EXPECT_TRUE(joiner.Active());
    joiner.Tick(); // EF comes within the quiet time: fast again
    joiner.Tick(); // quiet once more
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(joiner.UsedLength(), 6);
    joiner.Tick(); // the quiet time passed
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], QByteArray("ABCDEF"));
    EXPECT_FALSE(joiner.Active());
    EXPECT_EQ(joiner.UsedLength(), 0);
}

TEST_F(IncomingJoinerTest, AWholePieceWaitsOnlyTheQuietTime)
{
    EXPECT_EQ(joiner.AddWhole("reply", -1), 5);
    joiner.Tick();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], QByteArray("reply"));
}

TEST_F(IncomingJoinerTest, AReaderTakesTheJoinedBytesAndNothingIsPostedTwice)
{
    joiner.AddPolled("12", 2);
    joiner.AddWhole("345", 3);
    EXPECT_EQ(joiner.Take(), QByteArray("12345"));
    EXPECT_EQ(joiner.UsedLength(), 0);
    joiner.Tick();
    EXPECT_TRUE(blocks.empty());
    EXPECT_FALSE(joiner.Active());

    joiner.AddPolled("6", 1);
    joiner.Discard();
    EXPECT_FALSE(joiner.Active());
    EXPECT_EQ(joiner.UsedLength(), 0);
    EXPECT_TRUE(blocks.empty());
}

TEST_F(IncomingJoinerTest, TheTimerEndsTheBlockOnItsOwn)
{
    quietMs = 1;
    joiner.AddPolled("one", 3);
    port = {"two"};
    QElapsedTimer limit;
    limit.start();
    while (blocks.empty() && limit.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], QByteArray("onetwo"));
}

} // namespace

// A printer that never pauses: the port is never quiet, yet what was joined
// goes out in blocks of a bounded size, every byte once and in order.
TEST_F(IncomingJoinerTest, APortThatIsNeverQuietHandsOverFullBlocks)
{
    constexpr int32_t kPiece = 1000000;
    QByteArray sent;
    for (int i = 0; i < 13; ++i) {
        const QByteArray piece(kPiece, char('a' + i));
        sent += piece;
        port.push_back(piece);
    }
    joiner.AddPolled(port.front(), kPiece);
    port.pop_front();
    int32_t largestHeld = joiner.UsedLength();
    while (!port.empty()) {
        joiner.Tick();
        largestHeld = qMax(largestHeld, joiner.UsedLength());
    }
    EXPECT_LE(largestHeld, IncomingJoiner::kLargestBlock);
    EXPECT_EQ(blocks.size(), 3u) << "three full blocks went out while the port kept sending";
    joiner.Flush();
    QByteArray handed;
    for (const QByteArray& block : blocks) {
        EXPECT_LE(block.size(), IncomingJoiner::kLargestBlock);
        handed += block;
    }
    EXPECT_EQ(handed, sent);
}
