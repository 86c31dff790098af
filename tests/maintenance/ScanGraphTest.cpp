// The scan graph drawn offscreen from known sensor images: the band, the curve
// and the scales where they belong, scrolling, the readout under the pointer,
// and the bitmap export read back from the file.

#include "CalibrationReplies.h"

#include "app/Startup.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "maintenance/utilities/ScanGraph.h"
#include "support/CoreFixture.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace calibrationtest;

class ScanGraphTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        bool justCreated = false;
        ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));
        Globals()->objSettings = std::make_shared<clsSettings>();
        Startup::BindSettings(*Globals()->objSettings, QStringLiteral("/Quorvel/generalsettings"));
        QObject::connect(&graph, &ScanGraph::Readout, [this](const QString& text) { readouts.append(text); });
        QObject::connect(&graph, &ScanGraph::Levels, [this](uint8_t whiteBalance, uint8_t outOfPaper) {
            levels = {whiteBalance, outOfPaper};
        });
    }
    void TearDown() override
    {
        graph.Viewer->releaseMouse();
        CoreFixture::TearDown();
    }
    void MoveTo(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), graph.Viewer->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(graph.Viewer, &move);
    }
    QRgb Pixel(int x, int y) const { return graph.Picture().Image().pixel(x, y) & 0xFFFFFF; }

    ScanGraph graph;
    QStringList readouts;
    std::pair<int, int> levels{-1, -1};
};

TEST_F(ScanGraphTest, AScanIsDrawnAsAnInvertedBandAndACurveOverTheScales)
{
    const QByteArray scan = SensorReply(300);
    ASSERT_TRUE(graph.DrawScanData(scan, 300, false, false));
    const QImage& image = graph.Picture().Image();
    EXPECT_EQ(graph.Picture().ScanEndX(), 296);
    EXPECT_EQ(image.size(), QSize(296, 168));
    EXPECT_TRUE(graph.HScroll->isHidden()) << "37 mm fill the visible width exactly";
    EXPECT_EQ(levels, std::make_pair(200, 30));
    for (const int x : {0, 17, 150, 295}) {
        const int shade = 255 - uint8_t(scan.at(x + 4));
        EXPECT_EQ(Pixel(x, 16), qRgb(shade, shade, shade) & 0xFFFFFF) << x;
        EXPECT_EQ(Pixel(x, 1), Pixel(x, 39)) << x;
    }
    // Sample k lies one column left of its band, at 168 less half its level.
    EXPECT_EQ(Pixel(99, 168 - 104 / 2), 0u);
    EXPECT_EQ(Pixel(80, 90), 0xCFCFCFu);
    EXPECT_EQ(Pixel(160, 90), 0xCFCFCFu);
    EXPECT_EQ(Pixel(50, 72), 0xDFDFDFu);
    EXPECT_EQ(Pixel(50, 104), 0xCFCFCFu);
    EXPECT_EQ(Pixel(50, 90), 0xFFFFFFu);
}

TEST_F(ScanGraphTest, AnAppendedScanWidensThePictureAndScrollsToItsEnd)
{
    ASSERT_TRUE(graph.DrawScanData(SensorReply(300), 300, false, false));
    ASSERT_TRUE(graph.DrawScanData(SensorReply(300), 300, false, true));
    EXPECT_EQ(graph.Picture().ScanEndX(), 592);
    EXPECT_EQ(graph.Picture().Image().width(), 592);
    EXPECT_FALSE(graph.HScroll->isHidden());
    EXPECT_EQ(graph.HScroll->maximum(), 296);
    EXPECT_EQ(graph.HScroll->value(), 296);
    for (const int x : {320, 400, 480, 560})
        EXPECT_EQ(Pixel(x, 90), 0xCFCFCFu) << x;
    EXPECT_EQ(Pixel(296 + 10, 16), qRgb(14, 14, 14) & 0xFFFFFF) << "a direct band shows the sample as it is";

    graph.cmdClear_Click();
    EXPECT_EQ(graph.Picture().ScanEndX(), 0);
    EXPECT_EQ(graph.Picture().Image().size(), QSize(296, 168));
    EXPECT_TRUE(graph.HScroll->isHidden());
    EXPECT_EQ(Pixel(10, 16), 0xFFFFFFu);
}

TEST_F(ScanGraphTest, ACalibrationImageStartsAfreshWithinTheVisibleWidth)
{
    ASSERT_TRUE(graph.DrawScanData(SensorReply(300), 300, false, false));
    ASSERT_TRUE(graph.DrawScanData(SensorReply(300), 300, false, false));
    ASSERT_TRUE(graph.DrawScanData(SensorReply(400), 400, true, false));
    EXPECT_EQ(graph.Picture().Image().width(), 296);
    EXPECT_EQ(graph.Picture().ScanEndX(), 396);
    EXPECT_TRUE(graph.HScroll->isHidden());

    EXPECT_FALSE(graph.DrawScanData(SensorReply(3), 3, false, false)) << "no header, nothing to draw";
    ASSERT_TRUE(graph.DrawScanData(SensorReply(4), 4, false, false));
    EXPECT_EQ(graph.Picture().ScanEndX(), 396);
    EXPECT_EQ(levels, std::make_pair(200, 30)) << "a header alone still shows its levels";
}

TEST_F(ScanGraphTest, AFullGraphAsksForAClearInsteadOfGrowing)
{
    const int32_t widest = ScanPicture::kMaxWidth - 3;
    ASSERT_TRUE(graph.DrawScanData(SensorReply(widest + 4), widest + 4, false, false));
    EXPECT_EQ(graph.HScroll->maximum(), widest - 296);
    EXPECT_FALSE(graph.DrawScanData(SensorReply(8), 8, false, false));
    EXPECT_EQ(graph.Picture().ScanEndX(), widest);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).text, QStringLiteral("The graph is full. Click Clear to start a new one."));
}

TEST_F(ScanGraphTest, ThePointerReadsLevelAndPositionFromTheBandWhileOverTheGraph)
{
    graph.show();
    MoveTo(20, 30);
    EXPECT_TRUE(readouts.isEmpty()) << "an empty graph reads nothing";
    ASSERT_TRUE(graph.DrawScanData(SensorReply(300), 300, false, false));
    MoveTo(20, 30);
    MoveTo(100, 150);
    EXPECT_EQ(readouts, QStringList({QStringLiteral("AD Level = 24 Position = 2 mm (20 steps)"),
                                     QStringLiteral("AD Level = 104 Position = 12 mm (100 steps)")}));
    EXPECT_EQ(QWidget::mouseGrabber(), graph.Viewer);
    MoveTo(-1, 40);
    EXPECT_EQ(readouts.last(), QString());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(ScanGraphTest, TheExportWritesTheWholePictureAsA24BitBitmapWhereTheUserChose)
{
    graph.cmdBMP_Click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).text, QStringLiteral("You must have some data present to export to a bitmap."));
    EXPECT_TRUE(files.asked.isEmpty());

    ASSERT_TRUE(graph.DrawScanData(SensorReply(300), 300, false, false));
    ASSERT_TRUE(graph.DrawScanData(SensorReply(300), 300, false, true));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scan.bmp"));
    files.Choose(path);
    graph.cmdBMP_Click();
    ASSERT_EQ(files.asked.size(), 1);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(
        files.asked.at(0).proposedName,
        QStringLiteral("Calibration Image 74mm %1-%2-%3.bmp").arg(today.day()).arg(today.month()).arg(today.year()));
    EXPECT_EQ(files.asked.at(0).title, QStringLiteral("Save Calibration Bitmap File"));
    EXPECT_EQ(files.asked.at(0).filters.at(0).patterns, QStringLiteral("*.bmp"));
    EXPECT_EQ(Globals()->objSettings->objSaverLoader->GS(QStringLiteral("LastSaveCalibBMP")), path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 54);
    EXPECT_TRUE(bytes.startsWith("BM"));
    EXPECT_EQ(uint8_t(bytes.at(14)), 40) << "an info header";
    EXPECT_EQ(uint8_t(bytes.at(28)), 24) << "bits per pixel";
    const QImage read(path);
    ASSERT_EQ(read.size(), QSize(592, 168));
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), graph.Picture().Image());

    files.answers.clear();
    graph.cmdBMP_Click();
    EXPECT_EQ(files.asked.at(1).initialFolder, path) << "the next dialog starts where the last one saved";
}
