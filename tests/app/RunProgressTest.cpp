// What a command-line run sends the copy that shows its progress window, and
// what it reads back: every field arrives as it left, whole, in pieces or
// byte by byte; a damaged line is never half applied; the run sends no more
// often than its interval allows, nothing while earlier lines wait, and in
// the end always the latest state.

#include "app/RunProgressFeed.h"
#include "app/RunProgressLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using RunProgress::Answer;
using RunProgress::Feed;
using RunProgress::State;
using Clock = Feed::Clock;
using namespace std::chrono_literals;

// Text that a line of its own would break, escapes, and characters beyond Latin-1.
const QString kAwkward = QStringLiteral("two\nlines\r\n, a \\n that is no line end, \\ and \u00e9\u20ac\U0001F600");

State Busy()
{
    State state;
    state.shown = true;
    state.bufferCaption = QStringLiteral("1,024 bytes written.");
    state.counterCaption = kAwkward;
    state.handshake = {true, true, HandshakeBox::kWriteReadyText};
    state.transmitPort = QStringLiteral("TCP/IP:127.0.0.1:9100");
    state.handshakePort = HandshakeBox::Port::Network;
    state.note = QStringLiteral("note\\");
    return state;
}

// The state a copy reads from the bytes, fed in pieces of the given sizes
// (the rest whole); none when it finds them damaged.
std::optional<State> Read(const QByteArray& bytes, std::mt19937* pieces = nullptr, qsizetype largest = 0)
{
    RunProgress::StateReader reader;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype size = pieces ? 1 + qsizetype((*pieces)() % size_t(largest)) : bytes.size();
        if (!reader.Add(bytes.mid(at, size)))
            return std::nullopt;
        at += size;
    }
    return reader.Current();
}

} // namespace

TEST(RunProgressLines, EveryFieldArrivesAsItLeftInAnyPieces)
{
    const State busy = Busy();
    State unicodeOnly;
    unicodeOnly.bufferCaption = QStringLiteral("\U0001F600");
    State emptyText = busy;
    emptyText.bufferCaption.clear();
    emptyText.handshake = {false, false, QString()};
    emptyText.handshakePort = HandshakeBox::Port::HardwareSerial;
    const struct {
        const char* what;
        State state;
    } cases[] = {{"every field set", busy}, {"a character of two halves", unicodeOnly}, {"empty texts", emptyText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray lines = RunProgress::Encode(std::nullopt, c.state);
        EXPECT_EQ(Read(lines), c.state);
        for (const qsizetype largest : {1, 2, 7, 64}) {
            for (const unsigned seed : {1u, 2u, 3u}) {
                SCOPED_TRACE("pieces of up to " + std::to_string(largest) + " bytes, seed " + std::to_string(seed));
                std::mt19937 pieces(seed);
                EXPECT_EQ(Read(lines, &pieces, largest), c.state);
            }
        }
    }
}

TEST(RunProgressLines, OnlyWhatChangedIsSentAndTheWindowShowsWithItsText)
{
    const State busy = Busy();
    EXPECT_TRUE(RunProgress::Encode(busy, busy).isEmpty());
    State counted = busy;
    counted.bufferCaption = QStringLiteral("2,048 bytes written.");
    EXPECT_EQ(RunProgress::Encode(busy, counted), QByteArray("buffer 2,048 bytes written.\n"));

    const QByteArray first = RunProgress::Encode(std::nullopt, busy);
    EXPECT_TRUE(first.endsWith("shown 1\n")) << first.toStdString();
    EXPECT_EQ(first.count('\n'), 6) << "each field one line: " << first.toStdString();
}

TEST(RunProgressLines, TextLongerThanTheWindowShowsIsCutWhole)
{
    State state;
    state.bufferCaption = QString(RunProgress::kMaxTextChars - 1, QLatin1Char('a')) + QStringLiteral("\U0001F600");
    state.note = QString(RunProgress::kMaxTextChars * 4, QLatin1Char('\n'));
    const std::optional<State> read = Read(RunProgress::Encode(std::nullopt, state));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bufferCaption, QString(RunProgress::kMaxTextChars - 1, QLatin1Char('a')))
        << "a character is never cut in half";
    EXPECT_EQ(read->note, QString(RunProgress::kMaxTextChars, QLatin1Char('\n')));
}

// A line the run never writes stops the reader; what came before stays, and
// nothing of the damaged line or after it is taken.
TEST(RunProgressLines, ADamagedLineIsNeverHalfApplied)
{
    const QByteArray good = RunProgress::Encode(std::nullopt, Busy());
    const QByteArray cases[] = {
        "shown 2\n",
        "shown\n",
        "shown 11\n",
        "buffer bad \\x escape\n",
        "buffer a lone backslash at the end \\\n",
        "handshake 1 text without its second flag\n",
        "handshake 1 2 text\n",
        "handshake 10 text\n",
        "port 3 TCP/IP:1\n",
        "port x\n",
        "colour red\n",
        "\n",
        "buffer " + QByteArray(RunProgress::kMaxStateLineBytes, 'a') + "\n",
        "buffer " + QByteArray(RunProgress::kMaxStateLineBytes, 'a'),
    };
    for (const QByteArray& damaged : cases) {
        SCOPED_TRACE(damaged.left(60).toStdString());
        for (const bool byteByByte : {false, true}) {
            RunProgress::StateReader reader;
            ASSERT_TRUE(reader.Add(good));
            bool accepted = true;
            const QByteArray after = damaged + "buffer after\n";
            if (byteByByte) {
                for (const char byte : after)
                    accepted = reader.Add(QByteArray(1, byte)) && accepted;
            } else {
                accepted = reader.Add(after);
            }
            EXPECT_FALSE(accepted);
            EXPECT_EQ(reader.Current(), Busy());
            EXPECT_FALSE(reader.Add("buffer later\n")) << "a broken stream stays broken";
            EXPECT_EQ(reader.Current(), Busy());
        }
    }
}

TEST(RunProgressLines, TheRunReadsOnlyTheCopysAnswers)
{
    RunProgress::AnswerReader reader;
    const QByteArray answers = "alive\ncancel\nalive\n";
    QList<Answer> read;
    for (const char byte : answers) {
        const std::optional<QList<Answer>> some = reader.Add(QByteArray(1, byte));
        ASSERT_TRUE(some);
        read += *some;
    }
    EXPECT_EQ(read, (QList<Answer>{Answer::Alive, Answer::Cancel, Answer::Alive}));

    for (const QByteArray& damaged : {QByteArray("alive \n"), QByteArray("Cancel\n"), QByteArray(100, 'a')}) {
        SCOPED_TRACE(damaged.toStdString());
        RunProgress::AnswerReader broken;
        EXPECT_FALSE(broken.Add(damaged));
        EXPECT_FALSE(broken.Add("alive\n")) << "a broken stream stays broken";
    }
}

// A seeded random run of state changes, takes and writes that leave at once
// or later, against what a copy reading every line it is sent would show.
TEST(RunProgressFeed, TheCopyEndsWithTheLatestStateAndIsSentNoFasterThanTheInterval)
{
    for (const unsigned seed : {11u, 12u, 13u, 14u, 15u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto below = [&random](int bound) { return int(random() % unsigned(bound)); };
        Feed feed(100ms);
        RunProgress::StateReader copy;
        Clock::time_point now{};
        std::optional<Clock::time_point> lastSent;
        qint64 waiting = 0;
        int changes = 0;
        int sends = 0;
        for (int step = 0; step < 5000; ++step) {
            State& latest = feed.Latest();
            switch (below(8)) {
            case 0:
                latest.shown = !latest.shown;
                ++changes;
                break;
            case 1:
                latest.bufferCaption = QString::number(step) + QStringLiteral(" bytes written.");
                ++changes;
                break;
            case 2:
                latest.counterCaption = below(2) ? kAwkward : QString::number(step);
                ++changes;
                break;
            case 3:
                latest.handshake.FitTo(HandshakeBox::Port(below(3)));
                latest.handshake.ticked = below(2) == 1;
                ++changes;
                break;
            case 4:
                now += std::chrono::milliseconds(below(60));
                break;
            case 5:
                // What was written before leaves the pipe.
                waiting = 0;
                break;
            default: {
                const bool due = feed.Due() && *feed.Due() <= now && waiting == 0;
                const QByteArray lines = feed.Take(now, waiting);
                ASSERT_EQ(!lines.isEmpty(), due);
                if (lines.isEmpty())
                    break;
                ASSERT_TRUE(!lastSent || now - *lastSent >= 100ms) << "at step " << step;
                ASSERT_TRUE(copy.Add(lines));
                ASSERT_EQ(copy.Current(), feed.Latest()) << "at step " << step;
                lastSent = now;
                waiting = below(2) ? lines.size() : 0;
                ++sends;
            }
            }
        }
        // The latest state still goes once the interval has passed and the pipe has drained.
        now += 100ms;
        const QByteArray last = feed.Take(now, 0);
        ASSERT_TRUE(copy.Add(last));
        EXPECT_EQ(copy.Current(), feed.Latest());
        EXPECT_FALSE(feed.Due());
        EXPECT_TRUE(feed.Take(now + 1h, 0).isEmpty()) << "nothing new, nothing sent";
        EXPECT_LT(sends, changes) << "states in between are dropped";
    }
}
