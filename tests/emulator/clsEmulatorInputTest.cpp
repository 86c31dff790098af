#include "EmuCommands.h"
#include "EmuRecorder.h"
#include "EmuStateFiles.h"

#include "emulator/DirectFileFeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <random>

namespace {

const QString kNone = QStringLiteral("(None)");
const QString kText = QStringLiteral("(Text)");
const EmuItem kPageStart{
    "The first 72 pixel lines of this page are part of a previous cut operation.", kNone, -1, -1, 3, 0, 0, 640, 72};

// The notice printed for a line of text while no font is loaded, at pixel line y.
EmuItem NoFontNotice(int32_t y)
{
    return {"The text buffer was discarded because there are no fonts loaded.", kText, -1, -1, -1, 32, y, 216, y + 19};
}

// The control codes are shown on a printer without fonts, where every line of
// text prints the notice.
class EmulatorInput : public ::testing::Test {
protected:
    QList<EmuItem> Feed(const QByteArray& bytes)
    {
        recorder.Clear();
        emulator.RecieveByteData(bytes);
        return recorder.items;
    }

    BareFlash bare;
    clsEmulator emulator;
    EmuRecorder recorder{emulator};
};

TEST_F(EmulatorInput, TextRunThenCarriageReturn)
{
    emulator.SetParameter(33, 1);
    const QList<EmuItem> expected = {
        kPageStart,
        {"2 bytes of text committed to the text buffer.", kText, 1, 2, 0},
        {"2 bytes of text added to text buffer. Includes associated attributes.", kText, 1, 2, 1},
        {"Carriage return.", "<CR>", 3, 3, 0},
        {"A carriage return was committed to the text buffer per N33.", kText, 2, 2, 1},
    };
    EXPECT_EQ(Feed("AB\r"), expected);
}

struct CrLfCase {
    uint8_t n33;
    QByteArray input;
    QList<EmuItem> expected; // after the run reports of the text "AB"
};

TEST_F(EmulatorInput, CarriageReturnAndLineFeedFollowN33)
{
    const EmuItem run0{"2 bytes of text committed to the text buffer.", kText, 1, 2, 0};
    const EmuItem run1{"2 bytes of text added to text buffer. Includes associated attributes.", kText, 1, 2, 1};
    const QString crlf = "A CR and LF were committed to the text buffer per N33. This renders text.";
    const QString lf = "A line feed was committed to the text buffer per N33. This renders text.";
    const QList<CrLfCase> cases = {
        {0, "AB\r", {{"Carriage return. Ignored per N33.", "<CR>", 3, 3, 0}}},
        {0, "AB\n", {{"Line feed.", "<LF>", 3, 3, 0}, {crlf, kText, 3, 4, 1}, NoFontNotice(72)}},
        {1, "AB\n", {{"Line feed.", "<LF>", 3, 3, 0}, {crlf, kText, 2, 3, 1}, NoFontNotice(72)}},
        {2, "AB\n", {{"Line feed.", "<LF>", 3, 3, 0}, {lf, kText, 2, 2, 1}, NoFontNotice(72)}},
        {3, "AB\r", {{"Carriage return.", "<CR>", 3, 3, 0}, {crlf, kText, 2, 3, 1}, NoFontNotice(72)}},
        {4, "AB\r", {{"Carriage return.", "<CR>", 3, 3, 0}, {crlf, kText, 3, 4, 1}, NoFontNotice(72)}},
        {4, "AB\n", {{"Line feed. Ignored per N33.", "<LF>", 3, 3, 0}}},
    };
    for (const CrLfCase& c : cases) {
        clsEmulator fresh;
        EmuRecorder record(fresh);
        fresh.SetParameter(33, c.n33);
        fresh.RecieveByteData(c.input);
        EXPECT_EQ(record.items, QList<EmuItem>({kPageStart, run0, run1}) + c.expected)
            << "N33 = " << int(c.n33) << ", " << c.input.toHex().toStdString();
    }
}

TEST_F(EmulatorInput, UnknownCodesAndCommandsAreReportedAndSkipped)
{
    const QList<EmuItem> expected = {
        kPageStart,
        {"Unknown 1 byte command: 1C", "(Unknown)", 1, 1, -1},
        {"Unknown 1 byte command: 0", "(Unknown)", 2, 2, -1},
        {"Unknown ESC 2-byte command: 1B 7A", "(Unknown)", 3, 4, -1},
        {"Unknown ESC 2-byte command: 1B A", "(Unknown)", 5, 6, -1},
        {"Unknown 1 byte command: 7", "(Unknown)", 7, 7, -1},
    };
    EXPECT_EQ(Feed(QByteArray("\x1C\x00\x1Bz\x1B\x0A\x07", 7)), expected);
}

// A command that cannot get its memory is no faulty command to skip: the
// failure reaches the caller, which records it as the program's own error.
TEST_F(EmulatorInput, AFailedAllocationReachesTheCaller)
{
    bool refused = false;
    QObject::connect(&emulator, &clsEmulator::EmulatorProgress, &emulator, [&refused](const QString& text) {
        if (!refused && text.startsWith(QStringLiteral("Unknown"))) {
            refused = true;
            throw std::bad_alloc();
        }
    });
    EXPECT_THROW(Feed(QByteArray("\x1C", 1)), std::bad_alloc);
    EXPECT_EQ(Feed(QByteArray("\x07", 1)).constLast().text, QStringLiteral("Unknown 1 byte command: 7"))
        << "the emulator takes the next bytes as before";
}

TEST_F(EmulatorInput, EnquiryReportsTheEjectEvenWithoutProgress)
{
    EXPECT_EQ(Feed("\x05"), QList<EmuItem>({kPageStart,
                                            {"Presenter Cleared.", "<ENQ>", 1, 1, 0},
                                            {"Page ejected completely.", kNone, -1, -1, 2}}));
    emulator.SetSendProgress(false);
    EXPECT_EQ(Feed("\x05\x19"), QList<EmuItem>({{"Page ejected completely.", kNone, -1, -1, 2}}));
    EXPECT_TRUE(recorder.printouts.isEmpty());
}

TEST_F(EmulatorInput, EnforcedEjectCoversTheByteBefore)
{
    EXPECT_EQ(Feed("A\x19"),
              QList<EmuItem>({kPageStart,
                              {"1 bytes of text committed to the text buffer.", kText, 1, 1, 0},
                              {"1 bytes of text added to text buffer. Includes associated attributes.", kText, 1, 1, 1},
                              {"Enforced clear presenter operation: full eject.", "<EM>", 1, 2, 0},
                              {"Page ejected completely.", kNone, -1, -1, 2}}));
}

TEST_F(EmulatorInput, BackspaceTabAndCancel)
{
    const QString added = "1 bytes of text added to text buffer. Includes associated attributes.";
    const QList<EmuItem> expected = {
        kPageStart,
        {"1 bytes of text committed to the text buffer.", kText, 1, 1, 0},
        {added, kText, 1, 1, 1},
        {"Backspace committed to text buffer.", "<BS>", 2, 2, 0},
        {"1 bytes of text committed to the text buffer.", kText, 2, 2, 0},
        {added, kText, 1, 2, 1},
        {"Horizontal Tab.", "<HT>", 3, 3, 0},
        {"1 bytes of text committed to the text buffer.", kText, 3, 3, 0},
        {added, kText, 1, 3, 1},
        {"Text buffer canceled.", "<CAN>", 4, 4, 0},
        {"A type 1 attribute change was committed to the text buffer.", kNone, 1, 2, 1},
        {"A type 2 attribute change was committed to the text buffer.", kNone, 3, 4, 1},
        {"A type 4 attribute change was committed to the text buffer.", kNone, 5, 6, 1},
    };
    EXPECT_EQ(Feed("A\x08\x09\x18"), expected);
}

struct PartialCutCase {
    uint8_t n48;
    uint8_t n60;
    QString warning; // empty: none
};

TEST_F(EmulatorInput, PartialCutReportsItsAreaAndDangerousCuts)
{
    const QList<PartialCutCase> cases = {
        {54, 27,
         "A partial cut has resulted in a full cut because N48 is less than 2 times N60. This may cause a jam."},
        {54, 12, ""},
        {54, 13,
         "The last partial cut is dangerously large (only 28mm of the paper will remain uncut). This may cause a "
         "jam."},
    };
    for (const PartialCutCase& c : cases) {
        clsEmulator fresh;
        EmuRecorder record(fresh);
        fresh.SetParameter(48, c.n48);
        fresh.SetParameter(60, c.n60);
        fresh.RecieveByteData("\x1F");
        QList<EmuItem> expected = {
            kPageStart, {QString("Partial cut. %1mm cut per N60.").arg(c.n60), "<US>", 1, 1, 0, 104, 72, 536, 144}};
        if (!c.warning.isEmpty())
            expected.append({c.warning, "<US>", 1, 1, -1, 104, 72, 536, 144});
        EXPECT_EQ(record.items, expected) << int(c.n60);
    }
}

TEST_F(EmulatorInput, PartialCutDrawsTheMarkAndMovesThePaperOn)
{
    emulator.RecieveByteData("\x1F\x1E");
    ASSERT_EQ(recorder.printouts.size(), 1);
    const EmuPrintout& page = recorder.printouts[0];
    // The 72 mm paper starts 4 bytes into the 80-byte image.
    EXPECT_EQ(page.image.mid(72 * 80, 80), QByteArray(4, 0) + QByteArray(72, char(0xC0)) + QByteArray(4, 0));
    EXPECT_EQ(page.image.mid(76 * 80 + 70, 6), QByteArray::fromHex("01F8000000F8"));
    EXPECT_EQ(page.lines, 600);
    EXPECT_TRUE(recorder.Texts().contains("16 pixel lines were added to this page by the autocut system (N49)."));
    EXPECT_TRUE(recorder.Texts().contains(
        "Feed 440 pixel lines to meet the minimum page size of 600 pixel lines (set by N37 and N38)."));
}

TEST_F(EmulatorInput, ACommandThatFailsIsSkippedAndInterpretationGoesOn)
{
    emulator.SetHeadToCutter(EmuPageImage::MaxLines);
    emulator.SetSendProgress(false);
    const QList<EmuItem> items = Feed("\x1F\x1C");
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0], EmuItem({"The command failed and was skipped: The page is longer than the emulator can hold.",
                                 kNone, 1, 1, -1}));
    emulator.SetSendProgress(true);
    EXPECT_EQ(Feed("\x1C"), QList<EmuItem>({{"Unknown 1 byte command: 1C", "(Unknown)", 3, 3, -1}}));
}

TEST_F(EmulatorInput, EmptyDeliveriesRunNoPass)
{
    emulator.RecieveByteData(QByteArray("\x1C"), 0);
    emulator.RecieveStringData(QString());
    EXPECT_TRUE(recorder.items.isEmpty());
    emulator.RecieveStringData(QStringLiteral("\u00C4\x1C"));
    EXPECT_EQ(recorder.items.last(), EmuItem({"Unknown 1 byte command: 1C", "(Unknown)", 2, 2, -1}));
}

TEST_F(EmulatorInput, TheQueueIsBoundedAndKeepsInterpreting)
{
    emulator.SetInputQueueLimit(64);
    emulator.SetSendProgress(false);
    emulator.RecieveByteData(QByteArray(150, 'x') + "\x1E");
    ASSERT_EQ(recorder.printouts.size(), 1);
    EXPECT_LE(recorder.printouts[0].buffer.size(), 64);
    EXPECT_TRUE(recorder.printouts[0].buffer.endsWith("xx\x1E"));
    emulator.SetSendProgress(true);
    recorder.Clear();
    emulator.RecieveByteData(QByteArray(100, 'y'));
    EXPECT_EQ(recorder.items.size(), 2);
    EXPECT_EQ(recorder.items[1].text,
              "The input queue reached its limit of 64 bytes; the record of this page keeps its newest 64 bytes and "
              "drops the oldest.");
    EXPECT_EQ(recorder.items[1].kind, -1);
}

// A page longer than the queue keeps the newest of its bytes, and its printout
// counts the bytes its record lacks; the next page's record starts whole.
TEST_F(EmulatorInput, APrintoutOfACutRecordCountsTheBytesItLacks)
{
    struct Case {
        const char* what;
        QByteArray page;
    };
    const Case cases[] = {
        {"interpreted text dropped from the front", QByteArray(150, 'x') + "\x1E"},
        {"an unfinished command longer than the queue discarded",
         QByteArray("ab\x1BS\x00\x10", 6) + QByteArray(200, 'z') + "\x1E"},
    };
    emulator.SetInputQueueLimit(64);
    emulator.SetSendProgress(false);
    for (const Case& c : cases) {
        recorder.Clear();
        emulator.RecieveByteData(c.page + "next\x1E");
        ASSERT_EQ(recorder.printouts.size(), 2) << c.what;
        const EmuPrintout& cut = recorder.printouts[0];
        EXPECT_GT(cut.dropped, 0) << c.what;
        EXPECT_EQ(cut.dropped + cut.buffer.size(), c.page.size()) << c.what;
        EXPECT_EQ(cut.buffer, c.page.right(cut.buffer.size())) << c.what << ": the newest bytes are kept";
        EXPECT_EQ(recorder.printouts[1].buffer, "next\x1E") << c.what;
        EXPECT_EQ(recorder.printouts[1].dropped, 0) << c.what;
    }
}

// A page longer than the queue's limit, in one delivery that passes the limit
// and then in a port's small pieces: its record is its newest bytes, exactly
// as many as the limit.
TEST_F(EmulatorInput, ALongPagesRecordIsItsNewestBytesUpToTheLimit)
{
    std::mt19937 random(36);
    QByteArray page(36'000'000, Qt::Uninitialized);
    std::generate(page.begin(), page.end(), [&] { return char(' ' + random() % 95); });
    page.back() = '\x1E';
    const qsizetype limit = clsEmulator::DefaultInputQueueLimit;
    ASSERT_EQ(emulator.InputQueueLimit(), limit);
    emulator.SetSendProgress(false);
    constexpr qsizetype kFirst = 34'000'000;
    emulator.RecieveByteData(page, kFirst);
    for (qsizetype at = kFirst; at < page.size(); at += 4096)
        emulator.RecieveByteData(page.mid(at, 4096));
    ASSERT_EQ(recorder.printouts.size(), 1);
    const EmuPrintout& cut = recorder.printouts[0];
    EXPECT_EQ(cut.dropped, page.size() - limit);
    EXPECT_TRUE(QByteArrayView(cut.buffer) == QByteArrayView(page).last(limit))
        << "the record holds " << cut.buffer.size() << " bytes";
}

// Bytes of the next page in the same delivery take nothing from the page
// being read: a page within the limit keeps its whole record however it was
// delivered, and only a longer one is cut and said to be.
TEST_F(EmulatorInput, APageWithinTheLimitKeepsItsWholeRecordWhateverTheDeliveries)
{
    constexpr qsizetype kLimit = 64;
    const QByteArray next = QByteArray(49, 'y') + "\x1E";
    const QList<std::pair<const char*, std::function<qsizetype(qsizetype page, qsizetype at)>>> deliveries = {
        {"whole", [](qsizetype, qsizetype) { return std::numeric_limits<qsizetype>::max(); }},
        {"the page but its last byte, then the rest",
         [](qsizetype page, qsizetype at) { return at == 0 ? page - 1 : page + 50; }},
        {"byte by byte", [](qsizetype, qsizetype) { return qsizetype(1); }},
    };
    for (const qsizetype length : {61, 64, 65}) {
        const QByteArray page = QByteArray(length - 1, 'x') + "\x1E";
        const QByteArray stream = page + next;
        for (const auto& [how, piece] : deliveries) {
            clsEmulator fresh;
            EmuRecorder record(fresh);
            fresh.SetInputQueueLimit(kLimit);
            for (qsizetype at = 0; at < stream.size();) {
                const qsizetype count = std::min(piece(page.size(), at), stream.size() - at);
                fresh.RecieveByteData(stream.mid(at, count));
                at += count;
            }
            ASSERT_EQ(record.printouts.size(), 2) << how;
            const qsizetype kept = std::min(length, kLimit);
            EXPECT_EQ(record.printouts[0].buffer, page.right(kept)) << length << " bytes " << how;
            EXPECT_EQ(record.printouts[0].dropped, length - kept) << length << " bytes " << how;
            EXPECT_EQ(record.printouts[1].buffer, next) << length << " bytes " << how;
            EXPECT_EQ(record.Texts().filter(QStringLiteral("input queue reached its limit")).size(),
                      length > kLimit ? 1 : 0)
                << length << " bytes " << how;
        }
    }
}

// A file of a 30,000-byte page, a page 1,000 bytes under the shipped limit
// and a shorter page, sent whole and in the blocks a file is sent directly in.
TEST_F(EmulatorInput, APageJustUnderTheShippedLimitKeepsItsWholeRecord)
{
    const qsizetype limit = clsEmulator::DefaultInputQueueLimit;
    ASSERT_EQ(emulator.InputQueueLimit(), limit);
    const QByteArray lines = QByteArray("A receipt line of text\r\n").repeated(2500);
    const QByteArray first = lines.left(29'999) + "\x1E";
    // Pictures off the paper, each a command of its own.
    QByteArray second = "A page of pictures\r\n";
    const QByteArray picture = PrintBitmap(4000, 0, Bitmap(8, {"\x80"}, false, 1, 4000));
    const qsizetype length = limit - 1000;
    second += picture.repeated((length - second.size() - 1) / picture.size());
    second += QByteArray(length - 1 - second.size(), 't') + "\x1E";
    ASSERT_EQ(second.size(), 33'553'432);
    // Long enough that the block holding the second page's end is a whole one.
    const QByteArray third = lines + "\x1E";
    const QByteArray stream = first + second + third;
    for (const qsizetype block : {stream.size(), DirectFileFeed::BlockBytes}) {
        clsEmulator fresh;
        EmuRecorder record(fresh);
        for (qsizetype at = 0; at < stream.size(); at += block)
            fresh.RecieveByteData(stream.mid(at, block));
        ASSERT_EQ(record.printouts.size(), 3) << "in blocks of " << block;
        const EmuPrintout& printout = record.printouts[1];
        EXPECT_EQ(printout.dropped, 0) << "in blocks of " << block;
        EXPECT_TRUE(QByteArrayView(printout.buffer) == QByteArrayView(second))
            << "in blocks of " << block << " the record holds " << printout.buffer.size() << " bytes";
        EXPECT_TRUE(record.Texts().filter(QStringLiteral("input queue")).isEmpty()) << "in blocks of " << block;
    }
}

// A stream that touches every control code, unknown bytes and commands, a full
// text buffer and several pages.
QByteArray MixedStream()
{
    QByteArray stream = "Receipt 1\r\n\tTotal\x08 12.50\n\x1B"
                        "B\x01\x1Bz\x1C\x1F";
    stream += QByteArray(400, 'w');
    stream += "\n\x1E"
              "Second page\x18kept\x0C\x05tail\x19\x1E\x1B";
    return stream;
}

TEST_F(EmulatorInput, SplittingTheStreamAnywhereGivesTheSameResult)
{
    const QByteArray stream = MixedStream();
    const auto run = [&stream](qsizetype split) {
        clsEmulator emulator;
        EmuRecorder recorder(emulator);
        emulator.SetParameter(33, 2);
        emulator.RecieveByteData(stream.left(split));
        emulator.RecieveByteData(stream.mid(split));
        emulator.RecieveByteData(QByteArray("\x7A"));
        return std::make_pair(recorder.items, recorder.printouts);
    };
    const auto whole = run(stream.size());
    ASSERT_EQ(whole.second.size(), 3);
    for (qsizetype split = 0; split < stream.size(); ++split) {
        const auto parts = run(split);
        ASSERT_EQ(parts.first, whole.first) << "split at " << split;
        ASSERT_EQ(parts.second, whole.second) << "split at " << split;
    }
}

} // namespace
