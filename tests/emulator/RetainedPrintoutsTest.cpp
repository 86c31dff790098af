#include "emulator/RetainedPrintouts.h"
#include "emulator/PrintoutExport.h"
#include "emulator/PrintoutRecorder.h"
#include "emulator/PrintoutView.h"
#include "emulator/clsEmulator.h"
#include "support/FileRefusals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<clsPrintout> Named(const QString& name)
{
    auto printout = std::make_shared<clsPrintout>();
    printout->Name = name;
    return printout;
}

RetainedPrintouts Filled(int32_t capacity, int count)
{
    RetainedPrintouts ring(capacity);
    for (int i = 1; i <= count; ++i)
        ring.File(Named(QString::number(i)));
    return ring;
}

TEST(RetainedPrintouts, AFullRingKeepsTheNewestOldestFirst)
{
    const RetainedPrintouts ring = Filled(3, 5);
    EXPECT_EQ(ring.Count(), 3);
    EXPECT_EQ(ring.Names(), QStringList({"3", "4", "5"}));
    EXPECT_EQ(ring.AtListIndex(2)->Name, "5");
    EXPECT_EQ(ring.AtListIndex(3), nullptr);
    EXPECT_EQ(ring.AtListIndex(-1), nullptr);
}

// Long pages leave before the count is reached once the ring's memory budget
// is spent; the newest stays even when it alone is over the budget.
TEST(RetainedPrintouts, TheOldestLeaveWhenTheirBytesPassTheBudget)
{
    const auto sized = [](const QString& name, qsizetype bytes) {
        std::shared_ptr<clsPrintout> printout = Named(name);
        printout->SetImageBuffer(QByteArray(bytes, '\0'));
        return printout;
    };
    RetainedPrintouts ring(5, 1000);
    for (const char* name : {"1", "2", "3"})
        ring.File(sized(QString::fromLatin1(name), 400));
    EXPECT_EQ(ring.Names(), QStringList({"2", "3"}));
    ring.File(sized("small", 100));
    EXPECT_EQ(ring.Names(), QStringList({"2", "3", "small"}));
    ring.File(sized("huge", 5000));
    EXPECT_EQ(ring.Names(), QStringList({"huge"}));
    ring.Resize(3);
    EXPECT_EQ(ring.Names(), QStringList({"huge"}));
}

// Shrinking a ring that has wrapped round keeps the newest printouts, not the ones filed first.
TEST(RetainedPrintouts, ResizingKeepsTheNewest)
{
    struct Case {
        int32_t capacity;
        int filed;
        int32_t newCapacity;
        QStringList kept;
    };
    const Case cases[] = {
        {5, 5, 3, {"3", "4", "5"}},
        {5, 7, 3, {"5", "6", "7"}},
        {3, 3, 6, {"1", "2", "3"}},
        {4, 2, 0, {"2"}},
    };
    for (const Case& c : cases) {
        RetainedPrintouts ring = Filled(c.capacity, c.filed);
        ring.Resize(c.newCapacity);
        EXPECT_EQ(ring.Names(), c.kept) << c.capacity << " " << c.filed << " " << c.newCapacity;
        ring.File(Named("new"));
        EXPECT_EQ(ring.Names().last(), "new");
        EXPECT_LE(ring.Count(), std::max(c.newCapacity, 1));
    }
}

TEST(clsPrintout, BuffersAreCopiesAndIdentifiersDiffer)
{
    clsPrintout printout;
    EXPECT_TRUE(printout.LetDataBuffer().isEmpty());
    EXPECT_TRUE(printout.LetImageBuffer().isEmpty());
    QByteArray image("\x80\x01", 2);
    printout.SetImageBuffer(image);
    image[0] = 0;
    QByteArray read = printout.LetImageBuffer();
    read[1] = 0;
    EXPECT_EQ(printout.LetImageBuffer(), QByteArray("\x80\x01", 2));
    EXPECT_EQ(printout.GUID().size(), 32);
    EXPECT_NE(printout.GUID(), clsPrintout().GUID());
}

class Recorder : public ::testing::Test {
protected:
    PrintoutRecorder::Filed Report(int32_t kind, int32_t x1 = 0, int32_t y1 = 0, int32_t x2 = 0, int32_t y2 = 0)
    {
        return recorder.FileProgress(QStringLiteral("report"), QStringLiteral("(None)"), 1, 2, kind, x1, y1, x2, y2);
    }
    PrintoutRecorder recorder;
};

TEST_F(Recorder, APageListsItselfOnceAndItsNameCountsItsOwnItems)
{
    EXPECT_TRUE(Report(0).FirstOfPage);
    const PrintoutRecorder::Filed second = Report(0);
    EXPECT_FALSE(second.FirstOfPage);
    EXPECT_FALSE(second.StartedNewPage) << "nothing was finished before";
    const auto page = recorder.FilePrintout(QByteArray(80 * 760, '\0'), "abc", 0, 760, QTime(9, 5, 7));
    EXPECT_EQ(page->Name, "9:05:07 95mm 2 items");
    EXPECT_EQ(page->LetDataBuffer(), "abc");
    EXPECT_EQ(page->LineCount, 760);

    // A page without reports has none of the last page's items.
    const auto empty = recorder.FilePrintout(QByteArray(), QByteArray(), 0, 0, QTime(23, 0, 0));
    EXPECT_EQ(empty->Name, "23:00:00 0mm 0 items");
    EXPECT_EQ(page->GetProgressList()->size(), 2);

    const PrintoutRecorder::Filed next = Report(0);
    EXPECT_TRUE(next.StartedNewPage);
    EXPECT_TRUE(next.FirstOfPage);
    EXPECT_EQ(recorder.Current()->size(), 1);
    EXPECT_FALSE(Report(0).StartedNewPage);
}

// A page that is never cut keeps its newest items only; its name still counts every item it reported.
TEST_F(Recorder, APageKeepsItsNewestItemsAndCountsThemAll)
{
    const qsizetype reported = ProgressList::DefaultCapacity + 5;
    for (qsizetype item = 0; item < reported; ++item)
        recorder.FileProgress(QString::number(item), QStringLiteral("(None)"), 1, 2, 0, 0, 0, 0, 0);
    const ProgressList& items = *recorder.Current();
    EXPECT_EQ(items.size(), ProgressList::DefaultCapacity);
    EXPECT_EQ(items.Dropped(), 5);
    EXPECT_EQ(items.Total(), reported);
    EXPECT_EQ(items[0]->Progress, QStringLiteral("5")) << "the oldest left first";
    EXPECT_EQ(items.value(items.size() - 1)->Progress, QString::number(reported - 1));
    EXPECT_EQ(items.value(items.size()), nullptr);
    const auto page = recorder.FilePrintout(QByteArray(), QByteArray(), 0, 8, QTime(1, 2, 3));
    EXPECT_EQ(page->Name, QStringLiteral("1:02:03 1mm %1 items").arg(reported));
}

// A printed fixed page moves the areas drawn into it, once each.
TEST_F(Recorder, AFixedPagePrintMovesEarlierFixedPageAreasOnce)
{
    Report(clsEmulator::KindFixedDrawing, 1, 2, 3, 4);
    Report(clsEmulator::KindReceived, 1, 2, 3, 4);
    const PrintoutRecorder::Filed first = Report(clsEmulator::KindFixedPrint, 100, 200);
    ASSERT_EQ(first.Moved.size(), 1);
    EXPECT_EQ(first.Moved[0]->X1, 101);
    EXPECT_EQ(first.Moved[0]->Y2, 204);
    Report(clsEmulator::KindFixedText, 5, 5, 6, 6);
    const PrintoutRecorder::Filed second = Report(clsEmulator::KindFixedPrint, 10, 20);
    ASSERT_EQ(second.Moved.size(), 1);
    EXPECT_EQ(second.Moved[0]->Y1, 25);
    const ProgressList& items = *recorder.Current();
    EXPECT_EQ(items[0]->X1, 101) << "moved by the first print only";
    EXPECT_EQ(items[1]->X1, 1) << "a page area stays";
}

TEST(PrintoutView, RowTextsAndColours)
{
    struct Case {
        int32_t kind;
        int32_t start;
        const char* startText;
        const char* endText;
        int32_t colour;
    };
    const Case cases[] = {
        {1, 3, "T 3", "T 7", 0xFF0000}, {5, 3, "T 3", "T 7", 0xFF0000}, {-2, 3, "T 3", "T 7", 0x0000FF},
        {-1, 3, "3", "7", 0x0000FF},    {4, 3, "3", "7", 0x0000FF},     {2, -1, "N/A", "N/A", 0x2B8229},
        {3, 3, "3", "7", 0x0D679A},     {0, -1, "N/A", "N/A", -1},      {7, 3, "3", "7", -1},
    };
    for (const Case& c : cases) {
        clsProgressItem item;
        item.BufferNumber = c.kind;
        item.BufferStart = c.start;
        item.BufferEnd = 7;
        EXPECT_EQ(PrintoutView::StartText(item), c.startText) << c.kind;
        EXPECT_EQ(PrintoutView::EndText(item), c.endText) << c.kind;
        EXPECT_EQ(PrintoutView::RowColor(c.kind), c.colour) << c.kind;
    }
}

TEST(PrintoutView, HighlightedAreasScrollIntoView)
{
    struct Case {
        int32_t y1, y2;
        int view, printout;
        int top;
        int value;
    };
    const Case cases[] = {
        {150, 160, 400, 2000, 0, 0},          // upper half: the picture's top
        {300, 800, 400, 2000, -300, 188},     // taller than the view: its first line on top
        {900, 950, 400, 2000, -700, 438},     // centred
        {1900, 1950, 400, 2000, -1600, 1000}, // centring would leave room below: the end at the bottom
        {250, 260, 400, 300, 100, 1000},      // a short printout moves down to the view's bottom
        {250, 260, 400, 400, 0, 0},           // as tall as the view
    };
    for (const Case& c : cases) {
        const int top = PrintoutView::HighlightTop(c.y1, c.y2, c.view, c.printout);
        EXPECT_EQ(top, c.top) << c.y1;
        EXPECT_EQ(PrintoutView::ScrollValue(top, c.printout, c.view), c.value) << c.y1;
    }
    EXPECT_EQ(PrintoutView::ScrolledOffset(2000, 400, 500), -800);
    EXPECT_EQ(PrintoutView::ScrolledOffset(300, 400, 1000), 100);
    EXPECT_EQ(PrintoutView::ScrollValue(-5000, 2000, 400), 1000) << "held to the bar's range";
}

TEST(PrintoutView, AClickChoosesTheFirstAreaHoldingThePointStrictly)
{
    ProgressList items;
    for (QRect area : {QRect(QPoint(0, 0), QPoint(0, 0)), QRect(QPoint(10, 10), QPoint(50, 50)),
                       QRect(QPoint(20, 20), QPoint(60, 60))}) {
        auto item = std::make_shared<clsProgressItem>();
        item->X1 = area.left();
        item->Y1 = area.top();
        item->X2 = area.right();
        item->Y2 = area.bottom();
        items.append(item);
    }
    EXPECT_EQ(PrintoutView::HitTest(items, -1, 30, 30), 1);
    EXPECT_EQ(PrintoutView::HitTest(items, 1, 30, 30), 2) << "repeated clicks alternate";
    EXPECT_EQ(PrintoutView::HitTest(items, 2, 30, 30), 1);
    EXPECT_EQ(PrintoutView::HitTest(items, -1, 10, 30), -1) << "an edge is outside";
    EXPECT_EQ(PrintoutView::HitTest(items, -1, 55, 55), 2);
    EXPECT_EQ(PrintoutView::HitTest(items, 2, 55, 55), -1);
}

TEST(PrintoutView, TheWindowSharesItsRoom)
{
    PrintoutView::LayoutInput in;
    in.Inner = QSize(700, 600);
    in.TopRow = 27;
    in.Splitter = 3;
    in.Progress = 100;
    in.HorizontalBar = 15;
    in.VerticalBar = 16;

    in.Picture = QSize(640, 300);
    PrintoutView::Layout out = PrintoutView::Arrange(in);
    EXPECT_EQ(out.View, QRect(0, 27, 700, 470));
    EXPECT_TRUE(out.VerticalBar.isEmpty());
    EXPECT_TRUE(out.HorizontalBar.isEmpty());
    EXPECT_EQ(out.Splitter, QRect(0, 497, 700, 3)) << "directly below the view";
    EXPECT_EQ(out.Commands, QRect(0, 500, 700, 100));

    in.Picture = QSize(800, 300);
    out = PrintoutView::Arrange(in);
    EXPECT_EQ(out.HorizontalBar, QRect(0, 482, 700, 15));
    EXPECT_TRUE(out.VerticalBar.isEmpty());
    EXPECT_EQ(out.Splitter.top(), 497) << "directly below the bar";

    in.Picture = QSize(690, 2000);
    out = PrintoutView::Arrange(in);
    EXPECT_EQ(out.VerticalBar, QRect(684, 27, 16, 455)) << "the vertical bar narrows the view so both are needed";
    EXPECT_EQ(out.HorizontalBar, QRect(0, 482, 684, 15));

    in.ShowProgress = false;
    in.Picture = QSize(640, 300);
    out = PrintoutView::Arrange(in);
    EXPECT_EQ(out.View, QRect(0, 27, 700, 573)) << "without the pane the view reaches the bottom";
    EXPECT_EQ(out.Commands.height(), 0);

    in.Inner = QSize(700, 20);
    out = PrintoutView::Arrange(in);
    EXPECT_EQ(out.Shortfall, QSize(0, 7));
}

// Reads the file back field by field, as any BMP reader would.
TEST(PrintoutExport, TheBitmapIsAOneBitTopDownBmp)
{
    QByteArray image(80 * 100, '\0');
    image[0] = char(0x80);
    image[80 * 99 + 79] = char(0x01);
    const QByteArray file = PrintoutExport::BitmapFile(image, 80, 100);
    ASSERT_EQ(file.size(), 8062);
    const auto u16 = [&](int at) { return qFromLittleEndian<uint16_t>(file.constData() + at); };
    const auto s32 = [&](int at) { return qFromLittleEndian<int32_t>(file.constData() + at); };
    EXPECT_EQ(file.left(2), "BM");
    EXPECT_EQ(s32(2), 8062);
    EXPECT_EQ(s32(6), 0);
    EXPECT_EQ(s32(10), 62);
    EXPECT_EQ(s32(14), 40);
    EXPECT_EQ(s32(18), 640);
    EXPECT_EQ(s32(22), -100) << "top-down";
    EXPECT_EQ(u16(26), 1);
    EXPECT_EQ(u16(28), 1);
    EXPECT_EQ(s32(30), 0);
    EXPECT_EQ(s32(34), 8000);
    EXPECT_EQ(s32(38), 8000);
    EXPECT_EQ(s32(42), 8000);
    EXPECT_EQ(s32(46), 2);
    EXPECT_EQ(s32(50), 0);
    EXPECT_EQ(file.mid(54, 8), QByteArray("\xFF\xFF\xFF\0\0\0\0\0", 8));
    EXPECT_EQ(file.mid(62), image);

    const QByteArray shortImage = PrintoutExport::BitmapFile(QByteArray(10, '\xFF'), 8, 3);
    EXPECT_EQ(shortImage.mid(62), QByteArray(8, '\xFF') + QByteArray("\xFF\xFF", 2) + QByteArray(14, '\0'))
        << "lines the image lacks are white, and lines are padded to 4 bytes";
}

TEST(PrintoutExport, AFileIsReplacedWholeOrLeftAsItWas)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = folder.filePath(QStringLiteral("page.prn"));
    EXPECT_TRUE(PrintoutExport::WriteFile(name, "a longer first export").isEmpty());
    EXPECT_TRUE(PrintoutExport::WriteFile(name, "short").isEmpty());
    const auto contents = [&name] {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    };
    EXPECT_EQ(contents(), "short");

    const auto expectKept = [&](const QString& failure) {
        EXPECT_FALSE(failure.isEmpty()) << "a failure is reported";
        EXPECT_EQ(contents(), "short") << "the old file stays whole";
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.prn")})
            << "no temporary is left";
    };
    {
        SCOPED_TRACE("a disk that fills after two bytes of the new file");
        QString failure;
        {
            const qvtest::FileSizeLimit full(2);
            failure = PrintoutExport::WriteFile(name, "lost");
        }
        expectKept(failure);
    }
    {
        SCOPED_TRACE("a folder that takes no new file");
        QString failure;
        {
            const qvtest::ClosedPath closed(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            if (!closed.Failure().isEmpty())
                GTEST_SKIP() << closed.Failure().toStdString();
            failure = PrintoutExport::WriteFile(name, "lost");
        }
        expectKept(failure);
    }
}

} // namespace
