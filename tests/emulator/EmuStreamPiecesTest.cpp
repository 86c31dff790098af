// The emulated printer given the same stream whole, in random pieces and in
// small pieces prints the same pages, reports the same commands and keeps
// the same record of every page: the page's newest bytes up to the limit of
// its input queue. Seeded random streams of text, control bytes and commands;
// a failure names its seed, and QV_STREAM_SEED=<seed> replays that stream alone.

#include "EmuCommands.h"
#include "EmuFlashFixture.h"

#include "emulator/DirectFileFeed.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

namespace {

constexpr uint8_t ESC = 0x1B;

// A stream and where each of its pages ends.
struct PagedStream {
    QByteArray bytes;
    QList<qsizetype> pageEnds;
    // Pages in which an unfinished command longer than the queue was
    // discarded: their record lacks its bytes even within the limit.
    QSet<qsizetype> discarded;
};

// Builds streams of pages of chosen lengths. A page is made of pieces that
// never end it (text, control bytes, commands, pictures), each shorter than
// the queue unless the page is to have one discarded, and one of the ways a
// page ends.
class StreamMaker {
public:
    StreamMaker(uint64_t seed, qsizetype limit, int32_t paperBytes)
        : m_random(seed),
          m_limit(limit),
          m_paperBytes(paperBytes)
    {
    }

    // A page of `length` bytes, or of its ending alone where that is longer;
    // up to `pictures` bytes of it in pictures that lie off the paper.
    void AddPage(qsizetype length, qsizetype pictures = 0, bool discard = false)
    {
        const QByteArray ending = Ending();
        QByteArray page;
        const auto room = [&] { return length - ending.size() - page.size(); };
        if (discard && room() > 3 * m_limit) {
            page += OverlongCommand();
            m_stream.discarded.insert(m_stream.pageEnds.size());
        }
        // Mostly pictures read as they arrive, now and then one that waits for megabytes.
        while (pictures > 0 && room() > kPiecesAfterPictures) {
            const qsizetype part = std::min(
                {pictures, room() - kPiecesAfterPictures, Below(16) == 0 ? Below(4 << 20) + 1 : Below(64 << 10) + 1});
            page += Piece() + PrintBitmap(4000, 0, Bitmap(8, {QByteArray(1, char(0x80))}, false, 1, part));
            pictures -= part;
        }
        m_stream.bytes += page + Pieces(room()) + ending;
        m_stream.pageEnds.append(m_stream.bytes.size());
    }

    // The beginning of a page that does not end.
    void AddTail(qsizetype length) { m_stream.bytes += Pieces(length); }

    PagedStream Take() { return std::move(m_stream); }
    qsizetype Below(qsizetype bound) { return qsizetype(m_random() % uint64_t(std::max<qsizetype>(bound, 1))); }

private:
    static constexpr qsizetype kPiecesAfterPictures = 2000;

    uint8_t Byte() { return uint8_t(m_random()); }
    uint8_t Pick(QByteArrayView choices) { return uint8_t(choices[Below(choices.size())]); }
    QByteArray Bytes(qsizetype count)
    {
        QByteArray bytes(count, Qt::Uninitialized);
        std::generate(bytes.begin(), bytes.end(), [this] { return char(Byte()); });
        return bytes;
    }
    QByteArray Text(qsizetype count)
    {
        QByteArray text(count, Qt::Uninitialized);
        std::generate(text.begin(), text.end(), [this] { return char(0x20 + Below(0xE0)); });
        return text;
    }
    static QByteArray Esc(char command) { return QByteArray(1, char(ESC)) + command; }

    // Pieces of exactly `length` bytes together, each shorter than the queue.
    QByteArray Pieces(qsizetype length)
    {
        QByteArray pieces;
        while (pieces.size() < length) {
            const QByteArray piece = Piece();
            const qsizetype room = length - pieces.size();
            pieces += piece.size() <= room && piece.size() < m_limit ? piece : Text(room);
        }
        return pieces;
    }

    QByteArray Piece()
    {
        switch (Below(12)) {
        case 0:
        case 1:
            return Text(Below(24) + 1);
        case 2: // never FF or RS, which end a page
            return QByteArray(1, char(Pick("\r\n\t\x08\x18\x05\x19\x1F\x1C\x07\x0B"_qba + '\0')));
        case 3:
            return Esc(char(Pick("BTiuNhw3!"))) + char(Below(4));
        case 4:
            switch (Below(6)) {
            case 0:
                return Esc('J') + char(Below(40));
            case 1:
                return Esc('Q') + Word(int32_t(Below(60)));
            case 2:
                return Esc('j') + char(Below(30));
            case 3:
                return Esc('d') + char(Below(3));
            case 4:
                return Esc('o') + char(Below(5));
            default:
                return Esc('p');
            }
        case 5:
            return DotLineBlocks();
        case 6: {
            const int32_t lines = int32_t(Below(3));
            return Esc('S') + Word(lines) + Bytes(qsizetype(lines) * m_paperBytes);
        }
        case 7: {
            QList<QByteArray> rows;
            for (qsizetype r = Below(3) + 1; r > 0; --r)
                rows.append(Bytes(3));
            return PrintBitmap(int32_t(Below(600)), 0, Bitmap(int32_t(Below(24) + 1), rows, Below(2) == 0));
        }
        case 8:
            return Ruler(int32_t(Below(600)), int32_t(Below(40)), int32_t(Below(600)), int32_t(Below(40)), Byte());
        case 9:
            return Below(2) == 0 ? PrintLogo(uint8_t(Below(16)), int32_t(Below(600)), 0) : Esc('L') + char(Below(16));
        case 10: // an enquiry the printer answers
            return Esc(0x05) + char(Pick("\x01\x04\x07\x09\x0A\x0B\x0C"));
        default: // unknown
            return Esc(char(Pick("zZ\x07\x7F")));
        }
    }

    // A run of dot-line blocks, now and then with the compression switched.
    QByteArray DotLineBlocks()
    {
        QByteArray run;
        for (qsizetype blocks = Below(4) + 1; blocks > 0; --blocks) {
            if (Below(5) == 0)
                run += Esc('s') + '\0' + char(Below(3));
            const qsizetype length = Below(10) + 1;
            run += Below(2) == 0 ? Esc('s') + char(length) : Esc('l') + Word(int32_t(length));
            run += Bytes(length);
        }
        return run;
    }

    QByteArray Ending()
    {
        switch (Below(6)) {
        case 0:
            return "\x1E";
        case 1:
            return "\x0C";
        case 2:
            return Esc(0x1E) + '\x05';
        case 3:
            return Esc(0x1E) + '\x19';
        case 4:
            return Esc(0x1E) + Esc(0x0C) + char(Below(140));
        default:
            return Below(8) == 0 ? Esc('P') + '\x01' : QByteArray("\x1E");
        }
    }

    // A picture longer than the queue, whose data, once the queue has
    // discarded the command, is text.
    QByteArray OverlongCommand()
    {
        const qsizetype data = m_limit + Below(m_limit);
        QByteArray command = PrintBitmap(0, 0, Bitmap(8, {}, false, 1, data));
        command.replace(command.size() - data, data, Text(data));
        return command;
    }

    std::mt19937_64 m_random;
    qsizetype m_limit;
    int32_t m_paperBytes;
    PagedStream m_stream;
};

// What the emulator raised for a stream.
struct Outcome {
    QList<EmuItem> items;
    QList<EmuPrintout> printouts;
    QList<int32_t> dataReady;
    QByteArray reply;
};

// The first difference, told without dumping records of megabytes.
::testing::AssertionResult SameOutcome(const Outcome& expected, const Outcome& actual)
{
    const auto item = [](const EmuItem& e) {
        std::ostringstream out;
        PrintTo(e, &out);
        return out.str();
    };
    for (qsizetype i = 0; i < std::min(expected.items.size(), actual.items.size()); ++i)
        if (expected.items[i] != actual.items[i])
            return ::testing::AssertionFailure()
                   << "item " << i << " is " << item(actual.items[i]) << ", not " << item(expected.items[i]);
    if (expected.items.size() != actual.items.size())
        return ::testing::AssertionFailure() << actual.items.size() << " items, not " << expected.items.size();
    if (expected.printouts.size() != actual.printouts.size())
        return ::testing::AssertionFailure()
               << actual.printouts.size() << " printouts, not " << expected.printouts.size();
    for (qsizetype p = 0; p < expected.printouts.size(); ++p) {
        const EmuPrintout& e = expected.printouts[p];
        const EmuPrintout& a = actual.printouts[p];
        if (a.image != e.image || a.lines != e.lines)
            return ::testing::AssertionFailure() << "printout " << p << " has another image";
        if (a.buffer != e.buffer || a.dropped != e.dropped)
            return ::testing::AssertionFailure()
                   << "printout " << p << " keeps " << a.buffer.size() << " bytes and lacks " << a.dropped << ", not "
                   << e.buffer.size() << " lacking " << e.dropped;
    }
    if (expected.dataReady != actual.dataReady || expected.reply != actual.reply)
        return ::testing::AssertionFailure() << "other replies";
    return ::testing::AssertionSuccess();
}

class StreamPieces : public EmuFlashFixture {
protected:
    // Each piece in its own delivery; the pieces together are the stream.
    Outcome Run(const PagedStream& stream, qsizetype limit, const std::function<qsizetype()>& nextPiece)
    {
        Recreate();
        emulator->SetInputQueueLimit(limit);
        emulator->SetActiveReplyReporting(true);
        for (qsizetype at = 0; at < stream.bytes.size();) {
            const qsizetype piece = std::min(nextPiece(), stream.bytes.size() - at);
            emulator->RecieveByteData(stream.bytes.sliced(at, piece));
            at += piece;
        }
        return {recorder->items, recorder->printouts, recorder->dataReady, emulator->ReadFromEmulator(-1)};
    }

    int32_t PaperBytes() const { return emulator->Parameter(48); }

    // The stream whole, in random pieces of up to `largest` bytes and in
    // pieces of `small` bytes gives one outcome, whose records are the newest
    // bytes of their pages up to the limit.
    void Check(const PagedStream& stream, qsizetype limit, qsizetype largest, qsizetype small, uint64_t seed)
    {
        SCOPED_TRACE(::testing::Message()
                     << "stream of seed " << seed << " (QV_STREAM_SEED=" << seed << " replays it), "
                     << stream.bytes.size() << " bytes, queue limit " << limit);
        const Outcome whole = Run(stream, limit, [] { return std::numeric_limits<qsizetype>::max(); });
        ASSERT_EQ(whole.printouts.size(), stream.pageEnds.size());
        for (qsizetype p = 0; p < stream.pageEnds.size(); ++p) {
            const qsizetype start = p == 0 ? 0 : stream.pageEnds[p - 1];
            const QByteArrayView page = QByteArrayView(stream.bytes).sliced(start, stream.pageEnds[p] - start);
            const EmuPrintout& printout = whole.printouts[p];
            const qsizetype kept = stream.discarded.contains(p) ? printout.buffer.size() : std::min(page.size(), limit);
            EXPECT_LE(kept, limit) << "page " << p;
            EXPECT_EQ(printout.dropped, page.size() - kept) << "page " << p << " of " << page.size() << " bytes";
            EXPECT_TRUE(QByteArrayView(printout.buffer) == page.last(kept))
                << "page " << p << " keeps its newest " << kept << " bytes";
        }
        const auto longer = std::count_if(
            stream.pageEnds.begin(), stream.pageEnds.end(),
            [&, start = qsizetype(0)](qsizetype end) mutable { return std::exchange(start, end) + limit < end; });
        EXPECT_EQ(
            std::count_if(whole.items.begin(), whole.items.end(),
                          [](const EmuItem& item) { return item.text.contains("input queue reached its limit"); }),
            longer)
            << "a page longer than the limit is said to be, once";
        std::mt19937_64 random(seed);
        EXPECT_TRUE(SameOutcome(whole, Run(stream, limit, [&] { return qsizetype(random() % largest) + 1; })))
            << "in random pieces";
        EXPECT_TRUE(SameOutcome(whole, Run(stream, limit, [small] { return small; })))
            << "in pieces of " << small << " bytes";
    }
};

QList<uint64_t> Seeds(uint64_t count)
{
    bool given = false;
    const uint64_t seed = qEnvironmentVariable("QV_STREAM_SEED").toULongLong(&given);
    if (given)
        return {seed};
    QList<uint64_t> seeds;
    for (uint64_t s = 1; s <= count; ++s)
        seeds.append(s);
    return seeds;
}

// Pages well within, near, at and past a small limit, some with a command
// longer than the queue; each stream byte by byte too.
TEST_F(StreamPieces, SmallQueue)
{
    for (const uint64_t seed : Seeds(20)) {
        std::mt19937_64 choice(seed);
        const qsizetype limit = 128 + qsizetype(choice() % 384);
        StreamMaker maker(seed, limit, PaperBytes());
        for (qsizetype pages = maker.Below(5) + 3; pages > 0; --pages) {
            switch (maker.Below(5)) {
            case 0:
                maker.AddPage(maker.Below(limit / 2) + 1);
                break;
            case 1:
                maker.AddPage(limit - 3 + maker.Below(7));
                break;
            case 2:
                maker.AddPage(limit + 1 + maker.Below(2 * limit));
                break;
            case 3:
                maker.AddPage(4 * limit + maker.Below(limit), 0, maker.Below(2) == 0);
                break;
            default:
                maker.AddPage(limit / 2 + maker.Below(limit / 2));
                break;
            }
        }
        maker.AddTail(maker.Below(limit));
        Check(maker.Take(), limit, 3 * limit, 1, seed);
        if (HasFailure())
            return;
    }
}

// The shipped limit: a page just within it and one just past it (by more
// than a pass may hold beyond it), between shorter pages, in the blocks a
// file is sent in.
TEST_F(StreamPieces, ShippedQueue)
{
    const qsizetype limit = clsEmulator::DefaultInputQueueLimit;
    for (const uint64_t seed : Seeds(2)) {
        StreamMaker maker(seed, limit, PaperBytes());
        const qsizetype near = seed % 2 == 0 ? limit + 70'000 + maker.Below(70'000) : limit - maker.Below(60'000);
        maker.AddPage(30'000 + maker.Below(3000));
        maker.AddPage(near, near);
        maker.AddPage(maker.Below(100'000) + 1);
        maker.AddTail(maker.Below(100));
        Check(maker.Take(), limit, 8 << 20, DirectFileFeed::BlockBytes, seed);
    }
}

} // namespace
