// The emulator window under long jobs: its command list costs what it can
// show, not what the job reported.

#include "comm/clsCommuncation.h"
#include "core/ErrorReporter.h"
#include "core/clsGlobalObjects.h"
#include "emulator/EmulatorCommandModel.h"
#include "emulator/FrmEmu.h"
#include "emulator/PrintoutPicture.h"
#include "emulator/clsEmulatorSettings.h"
#include "support/ReceiptJob.h"

#include <QCoreApplication>
#include <QFrame>
#include <QSet>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

constexpr qsizetype kBlockBytes = 16 * 1024;

class EmulatorWindowLongJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateGlobals();
        Globals()->objEMUsettings = std::make_shared<clsEmulatorSettings>();
        Globals()->objEMUsettings->AlphaLevel = 255;
        Globals()->objEMUsettings->Color = 0x0000FF;
        window = std::make_unique<FrmEmu>(connection, nullptr);
        window->resize(800, 600);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        ReleaseGlobals();
    }

    // Delivers the job in the connection's blocks, the events of the window running between them.
    void Stream(const QByteArray& job)
    {
        for (qsizetype at = 0; at < job.size(); at += kBlockBytes) {
            const QByteArray block = job.mid(at, kBlockBytes);
            window->ReceieveByteData(block, int32_t(block.size()));
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->UpToDate(); }, 5000));
    }

    qsizetype Objects() const { return window->findChildren<QObject*>().size(); }
    // The entries of every item model the window's views show, children
    // included: a list widget keeps its items in its model, where counting
    // objects cannot see them.
    qsizetype Entries() const
    {
        QSet<const QAbstractItemModel*> models;
        for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
            if (view->model())
                models.insert(view->model());
        qsizetype entries = 0;
        for (const QAbstractItemModel* model : std::as_const(models))
            entries += EntriesBelow(*model, QModelIndex());
        return entries;
    }
    static qsizetype EntriesBelow(const QAbstractItemModel& model, const QModelIndex& parent)
    {
        qsizetype entries = model.rowCount(parent);
        for (int row = 0; row < model.rowCount(parent); ++row)
            if (const QModelIndex index = model.index(row, 0, parent); model.hasChildren(index))
                entries += EntriesBelow(model, index);
        return entries;
    }
    const QAbstractItemModel& Rows() const { return *window->lstCommands->model(); }

    clsCommuncation connection;
    std::unique_ptr<FrmEmu> window;
};

// 200,000 lines of receipts, then a page of 200,000 lines that is never cut:
// the list keeps a bounded number of rows, the window no more objects than
// after a short page and no list entries beyond the rows kept and the
// printouts retained, and the newest rows still choose their areas.
TEST_F(EmulatorWindowLongJob, TwoHundredThousandLinesLeaveABoundedList)
{
    const int32_t reportsBefore = ErrorReporter::ReportCount();
    Stream(qvtest::ReceiptBytes(qvtest::kLinesPerReceipt));
    const qsizetype objectsAfterOnePage = Objects();
    const int rowsOfOnePage = Rows().rowCount();
    ASSERT_GT(rowsOfOnePage, qvtest::kLinesPerReceipt);
    // Entries beside the command list's rows: the printouts' list and fixed choices.
    const qsizetype otherEntries = Entries() - rowsOfOnePage;
    const int32_t retained = Globals()->objEMUsettings->PrintsRetained();

    Stream(qvtest::ReceiptBytes(200000));
    EXPECT_EQ(window->lngPrintCount(), retained);
    EXPECT_GT(Rows().rowCount(), 0);
    EXPECT_LE(Rows().rowCount(), rowsOfOnePage) << "the last receipt's rows";
    EXPECT_LE(Objects(), objectsAfterOnePage + 8) << "no object per row";
    EXPECT_LE(Entries(), otherEntries + rowsOfOnePage + retained) << "no entry per line of the job";
    window->lstCommands->scrollToBottom();
    QModelIndex drawn;
    for (int row = Rows().rowCount() - 1; row >= 0 && !drawn.isValid(); --row)
        if (Rows().index(row, 3).data().toString().contains(QStringLiteral("converted to text")))
            drawn = Rows().index(row, 0);
    ASSERT_TRUE(drawn.isValid());
    const QImage clean = window->ShownPrintout().convertToFormat(QImage::Format_RGB32);
    window->lstCommands->setCurrentIndex(drawn);
    emit window->lstCommands->clicked(drawn);
    EXPECT_NE(window->Viewer->Drawn().convertToFormat(QImage::Format_RGB32), clean) << "the area is marked";

    Stream(QByteArray("Hello World\r\n").repeated(200000));
    EXPECT_EQ(Rows().rowCount(), ProgressList::DefaultCapacity + 1);
    EXPECT_TRUE(Rows().index(0, 3).data().toString().contains(QStringLiteral("are no longer listed")));
    EXPECT_LE(Objects(), objectsAfterOnePage + 8) << "no object per row";
    EXPECT_LE(Entries(), otherEntries + ProgressList::DefaultCapacity + 1 + retained)
        << "no entry per line of the page";
    Stream("\x1E");
    EXPECT_EQ(Rows().rowCount(), ProgressList::DefaultCapacity + 1) << "the cut page keeps its newest rows";
    EXPECT_EQ(window->ShownPrintout().height(), 16384);
    EXPECT_EQ(ErrorReporter::ReportCount(), reportsBefore);
}

} // namespace
