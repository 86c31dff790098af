#include "EmuFlashFixture.h"
#include "EmuRecorder.h"
#include "EmuStateFiles.h"
#include "support/ReceiptJob.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kNone = QStringLiteral("(None)");

struct LifecycleCase {
    const char* name;
    std::function<void(clsEmulator&)> setup;
    QByteArray input;
    QList<EmuItem> expected; // the items of the cut, from the autocut additions on
    int32_t lines;
};

// Pages of a printer without fonts, where every line of text prints the
// 19-line notice.
class EmulatorPage : public ::testing::Test {
protected:
    BareFlash bare;
};

EmuItem Autocut(int32_t lines)
{
    return {"16 pixel lines were added to this page by the autocut system (N49).",
            "N49",
            -1,
            -1,
            3,
            0,
            lines - 16,
            640,
            lines};
}

EmuItem Feed(int32_t from, int32_t minimum, const char* setBy)
{
    return {QString("Feed %1 pixel lines to meet the minimum page size of %2 pixel lines (set by %3).")
                .arg(minimum - from)
                .arg(minimum)
                .arg(setBy),
            "N37,N38",
            -1,
            -1,
            3,
            0,
            from,
            640,
            minimum};
}

const EmuItem kNotRetracted{"Per N45, this page will not be retracted by a timeout.", kNone, -1, -1, 2};
const EmuItem kEjectedIfNotTaken{"This page will be ejected if not taken by the time a new page is printed.", kNone, -1,
                                 -1, 2};

QList<EmuItem> FromFirst(const QList<EmuItem>& items, const QString& prefix)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].text.startsWith(prefix))
            return items.mid(i);
    return {};
}

TEST_F(EmulatorPage, CutsAddAutocutLinesFeedToTheMinimumAndReportTheEject)
{
    const QByteArray fiveLines = "1\n2\n3\n4\n5\n";
    const QList<LifecycleCase> cases = {
        {"form feed on an empty page",
         [](clsEmulator&) {},
         "\x0C",
         {Autocut(88),
          Feed(88, 600, "N37 and N38"),
          {"Cut and eject paper induced by <FF> per N34 (completes printout).", kNone, 1, 1, 0},
          {"Page ejected: 50mm (0mm added by N47).", kNone, -1, -1, 2},
          kNotRetracted,
          kEjectedIfNotTaken},
         600},
        {"text then cut",
         [](clsEmulator&) {},
         fiveLines + "\x1E",
         {Autocut(72 + 95 + 16),
          Feed(72 + 95 + 16, 600, "N37 and N38"),
          {"Cut and eject paper (completes printout).", "<RS>", 11, 11, 0},
          {"Page ejected: 50mm (0mm added by N47).", kNone, -1, -1, 2},
          kNotRetracted,
          kEjectedIfNotTaken},
         600},
        {"minimum set by the presenter",
         [](clsEmulator& e) {
             e.SetParameter(37, 0);
             e.SetParameter(38, 200);
         },
         "\x1E",
         {Autocut(88),
          Feed(88, 560, "cutter to presenter distance"),
          {"Cut and eject paper (completes printout).", "<RS>", 1, 1, 0},
          {"Page ejected: 50mm (0mm added by N47).", kNone, -1, -1, 2},
          kNotRetracted,
          kEjectedIfNotTaken},
         560},
        {"wall compensation limited by the page",
         [](clsEmulator& e) { e.SetParameter(47, 10); },
         "\x1E",
         {Autocut(88),
          Feed(88, 600, "N37 and N38"),
          {"Cut and eject paper (completes printout).", "<RS>", 1, 1, 0},
          {"Page ejected: 55mm (10mm added by N47, adjusted to retain 25mm in printer).", kNone, -1, -1, 2},
          kNotRetracted,
          kEjectedIfNotTaken},
         600},
        {"wall compensation on a long page",
         [](clsEmulator& e) {
             e.SetParameter(47, 10);
             e.SetParameter(45, 215);
         },
         fiveLines + fiveLines + fiveLines + fiveLines + fiveLines + fiveLines + "\x1E",
         {Autocut(72 + 570 + 16),
          {"Cut and eject paper (completes printout).", "<RS>", 61, 61, 0},
          {"Page ejected: 60mm (10mm added by N47).", kNone, -1, -1, 2},
          {"Per N45, this page will be retracted if not taken within 150 seconds.", kNone, -1, -1, 2},
          {"No eject or retract will occur if not taken when a new page is printed.", kNone, -1, -1, 2}},
         72 + 570 + 16},
        {"no autocut advance",
         [](clsEmulator& e) {
             e.SetParameter(49, 0);
             e.SetParameter(45, 100);
         },
         "1\n\x1E",
         {{"72 pixel lines of this page appears on the next page because auto advance before cut is disabled.", "N49",
           -1, -1, 3},
          {"Feed 581 pixel lines to meet the minimum page size of 600 pixel lines (set by N37 and N38).", "N37,N38", -1,
           -1, 3, 0, 91, 640, 600},
          {"Cut and eject paper (completes printout).", "<RS>", 3, 3, 0},
          {"Page ejected: 50mm (0mm added by N47).", kNone, -1, -1, 2},
          kNotRetracted,
          {"This page will be retracted if not taken by the time a new page is printed.", kNone, -1, -1, 2}},
         600},
    };
    for (const LifecycleCase& c : cases) {
        clsEmulator emulator;
        c.setup(emulator);
        EmuRecorder recorder(emulator);
        emulator.RecieveByteData(c.input);
        EXPECT_EQ(FromFirst(recorder.items, c.expected.first().text), c.expected) << c.name;
        ASSERT_EQ(recorder.printouts.size(), 1) << c.name;
        EXPECT_EQ(recorder.printouts[0].lines, c.lines) << c.name;
        EXPECT_EQ(recorder.printouts[0].image.size(), c.lines * 80) << c.name;
        EXPECT_EQ(recorder.printouts[0].buffer, c.input) << c.name;
    }
}

TEST_F(EmulatorPage, TheNextPageStartsWithTheHeadToCutterLines)
{
    clsEmulator emulator;
    EmuRecorder recorder(emulator);
    emulator.RecieveByteData("\x1E"
                             "A");
    ASSERT_EQ(recorder.printouts.size(), 1);
    EXPECT_EQ(recorder.printouts[0].buffer, "\x1E");
    EXPECT_EQ(
        recorder.items.count(EmuItem({"The first 72 pixel lines of this page are part of a previous cut operation.",
                                      kNone, -1, -1, 3, 0, 0, 640, 72})),
        2);
    recorder.Clear();
    emulator.RecieveByteData("\x1E");
    ASSERT_EQ(recorder.printouts.size(), 1);
    EXPECT_EQ(recorder.printouts[0].buffer, "A\x1E");
    EXPECT_EQ(recorder.printouts[0].image.left(72 * 80), QByteArray(72 * 80, 0));
}

TEST_F(EmulatorPage, WithoutAutocutAdvanceTheLastLinesMoveToTheNextPage)
{
    clsEmulator emulator;
    emulator.SetParameter(49, 0);
    EmuRecorder recorder(emulator);
    emulator.RecieveByteData("1\n\x1E");
    emulator.SetParameter(49, 1);
    emulator.RecieveByteData("\x1E");
    ASSERT_EQ(recorder.printouts.size(), 2);
    const QByteArray& first = recorder.printouts[0].image;
    const QByteArray& second = recorder.printouts[1].image;
    // The notice was printed on lines 72..90; lines 19..90 were carried to the top of the next page.
    EXPECT_EQ(first.mid(72 * 80, 19 * 80), QByteArray(19 * 80, 0));
    EXPECT_NE(second.mid(53 * 80, 19 * 80), QByteArray(19 * 80, 0));
    EXPECT_EQ(second.mid(53 * 80 + 4, 23), QByteArray::fromHex("0000000000FC00000000000000 1FC000000007000007 00"));
    EXPECT_TRUE(recorder.Texts().contains(
        "The first 72 pixel lines of this page are from the previous page, because auto advance before cut was "
        "disabled."));
}

TEST_F(EmulatorPage, FormFeedWithoutAutocutOnlyRendersText)
{
    clsEmulator emulator;
    emulator.SetParameter(34, 0);
    EmuRecorder recorder(emulator);
    emulator.RecieveByteData("A\x0C\x0C");
    EXPECT_TRUE(recorder.printouts.isEmpty());
    EXPECT_EQ(recorder.Texts().filter("no fonts loaded").size(), 1);
    EXPECT_EQ(recorder.Texts().filter("Form Feed.").size(), 2);
    EXPECT_TRUE(recorder.Texts().contains("Form Feed. This renders text."));
}

TEST_F(EmulatorPage, HeadToCutterRaisedMidPageCarriesOnlyWhatThePageHolds)
{
    clsEmulator emulator;
    emulator.SetParameter(49, 0);
    emulator.SetHeadToCutter(200);
    EmuRecorder recorder(emulator);
    emulator.RecieveByteData("\x1E\x1E");
    ASSERT_EQ(recorder.printouts.size(), 2);
    EXPECT_TRUE(recorder.Texts().contains(
        "72 pixel lines of this page appears on the next page because auto advance before cut is disabled."));
    EXPECT_EQ(recorder.printouts[1].lines, 600);
}

TEST_F(EmulatorPage, AFullPageRefusesPrintButCanStillBeCut)
{
    clsEmulator emulator;
    emulator.SetHeadToCutter(EmuPageImage::MaxLines);
    emulator.AbortCurrentPage();
    emulator.SetHeadToCutter(72);
    emulator.SetSendProgress(false);
    EmuRecorder recorder(emulator);
    emulator.RecieveByteData("A\n\x1E");
    ASSERT_EQ(recorder.items.size(), 1);
    EXPECT_EQ(recorder.items[0].text,
              "The command failed and was skipped: The page is longer than the emulator can hold.");
    ASSERT_EQ(recorder.printouts.size(), 1);
    EXPECT_EQ(recorder.printouts[0].lines, EmuPageImage::MaxLines);
    emulator.RecieveByteData("\x1E");
    ASSERT_EQ(recorder.printouts.size(), 2);
    EXPECT_EQ(recorder.printouts[1].lines, 600); // the failed text did not come back
}

// The failure reported for the print of the command between two positions of the page's input.
EmuItem PageTooLong(int32_t start, int32_t end)
{
    return {QStringLiteral("The command failed and was skipped: The page is longer than the emulator can hold."), kNone,
            start, end, clsEmulator::KindWarning};
}

EmuItem Dropped(qsizetype prints)
{
    return {QStringLiteral("%1 more prints were dropped because the page is longer than the emulator can hold.")
                .arg(prints),
            kNone, -1, -1, clsEmulator::KindWarning};
}

QList<EmuItem> Warnings(const QList<EmuItem>& items)
{
    QList<EmuItem> warnings;
    for (const EmuItem& item : items)
        if (item.kind == clsEmulator::KindWarning)
            warnings.append(item);
    return warnings;
}

// Pages on the built-in fonts that reach the longest page the emulator holds.
class FullPage : public EmuFlashFixture {
protected:
    // The page of the bytes on an emulator that never had a full page.
    static EmuPrintout FreshPage(const std::function<void(clsEmulator&)>& setup, const QByteArray& bytes)
    {
        clsEmulator fresh;
        setup(fresh);
        EmuRecorder freshRecorder(fresh);
        fresh.RecieveByteData(bytes);
        EXPECT_EQ(freshRecorder.printouts.size(), 1);
        return freshRecorder.printouts.value(0);
    }
};

TEST_F(FullPage, AnUncutJobPastTheLongestPageLeavesNothingForTheNextPage)
{
    const QByteArray receipt = qvtest::ReceiptBytes(3);
    const EmuPrintout expected = FreshPage([](clsEmulator&) {}, receipt);
    // More lines than the longest page holds, without a cut.
    const QByteArray line = "Hello World\r\n";
    const qsizetype sent = EmuPageImage::MaxLines / 20;
    emulator->RecieveByteData(line.repeated(sent) + "\x1E");
    QList<EmuItem> lines;
    for (const EmuItem& item : recorder->items)
        if (item.text.contains(QStringLiteral("converted to text")))
            lines.append(item);
    const qsizetype printed = lines.size();
    ASSERT_GT(printed, 0);
    ASSERT_LT(printed, sent);
    // The line feed of the first line that did not fit is refused.
    const int32_t refusedAt = int32_t((printed + 1) * line.size());
    EXPECT_EQ(Warnings(recorder->items),
              QList<EmuItem>({PageTooLong(refusedAt, refusedAt), Dropped(sent - printed - 1)}));
    ASSERT_EQ(recorder->printouts.size(), 1);
    // Every line that fitted, then the autocut lines.
    EXPECT_EQ(recorder->printouts[0].lines, lines.last().y2 + 16);

    recorder->Clear();
    emulator->RecieveByteData(receipt);
    EXPECT_EQ(Warnings(recorder->items), QList<EmuItem>());
    EXPECT_EQ(recorder->Texts().filter("converted to text").size(), 3);
    ASSERT_EQ(recorder->printouts.size(), 1);
    EXPECT_EQ(recorder->printouts[0].lines, expected.lines);
    EXPECT_EQ(recorder->printouts[0].image, expected.image);
}

TEST_F(FullPage, EveryKindOfPrintIsRefusedOnceThenCountedUntilTheCut)
{
    struct Case {
        const char* name;
        std::function<void(clsEmulator&)> setup;
        QByteArray print;
        int32_t start;
        int32_t end; // of the command refused first
    };
    const auto variable = [](clsEmulator&) {};
    const QList<Case> cases = {
        {"text", variable, "A\n", 2, 2},
        {"dot line", variable, "\x1Bs\x02\xFF\xFF", 1, 5},
        {"partial cut", variable, "\x1F", 1, 1},
        {"fixed page", [](clsEmulator& e) { e.SetParameter(36, 0); }, "A\n\x1Bp", 3, 4},
    };
    // The forced printout prints a fixed page that is still allocated.
    const QByteArray nextPage = "B\n\x1Bp\x1E";
    for (const Case& c : cases) {
        const EmuPrintout expected = FreshPage(c.setup, nextPage);
        Recreate();
        c.setup(*emulator);
        emulator->SetHeadToCutter(EmuPageImage::MaxLines);
        emulator->AbortCurrentPage();
        emulator->SetHeadToCutter(72);
        emulator->SetSendProgress(false);
        emulator->RecieveByteData(c.print + c.print + c.print + "\x1E" + nextPage);
        EXPECT_EQ(recorder->items, QList<EmuItem>({PageTooLong(c.start, c.end), Dropped(2)})) << c.name;
        ASSERT_EQ(recorder->printouts.size(), 2) << c.name;
        EXPECT_EQ(recorder->printouts[0].lines, EmuPageImage::MaxLines) << c.name;
        EXPECT_EQ(recorder->printouts[1].lines, expected.lines) << c.name;
        EXPECT_EQ(recorder->printouts[1].image, expected.image) << c.name;
    }
}

} // namespace
