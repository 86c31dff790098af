// The printer memory windows driven as a user drives them, against a printer
// that holds a memory image: the upload window's printer branch and download,
// the node browser's list, picture and BMP file, and the tag manager.

#include "printer/MemoryPrinterFixture.h"

#include "app/Startup.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"
#include "printer/MRXPrinterMemory.h"
#include "printer/clsPrinter.h"
#include "printer/frmNodeBrowse.h"
#include "printer/frmTagMan.h"
#include "printer/frmUpload.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QtEndian>

#include <gtest/gtest.h>

using memorytest::MemoryImagePrinter;

namespace {

QByteArray Node(uint8_t height, uint16_t width, uint8_t type, uint32_t next, const QByteArray& data = {})
{
    return QByteArray(1, char(height)) + '\0' + MemoryImagePrinter::BigEndian(width, 2) + char(type) + '\0' +
           MemoryImagePrinter::BigEndian(next, 4) + data;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int32_t Int32At(const QByteArray& bytes, int offset) { return qFromLittleEndian<int32_t>(bytes.constData() + offset); }

} // namespace

class MemoryWindowsTest : public MemoryPrinterFixture {
protected:
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& request : asked)
            texts.append(request.text);
        return texts;
    }

    // A printer with a chain of three nodes: a strip 80 bytes high and 3 rows long,
    // one 3 bytes high and 2 rows long, and a cut.
    void PutChain()
    {
        printer.answers[MemoryImagePrinter::Version] = QByteArray::fromHex("0200");
        printer.answers[MemoryImagePrinter::FirmwareText] = QByteArray("\x10", 1) + char(2 + 16) + "tagFWVERSION=R1;";
        printer.answers[MemoryImagePrinter::TotalRam] = MemoryImagePrinter::BigEndian(4096, 3);
        printer.answers[MemoryImagePrinter::UsedRam] = MemoryImagePrinter::BigEndian(1024, 3);
        printer.answers[MemoryImagePrinter::FirstNode] = MemoryImagePrinter::BigEndian(0x1000, 4);
        QByteArray wide(240, '\0');
        wide[0] = '\x01';
        wide[80] = '\x0f';
        printer.Put(0x1000, Node(80, 3, 0, 0x2000, wide));
        printer.Put(0x2000, Node(3, 2, 0, 0x3000, QByteArray::fromHex("010203040506")));
        printer.Put(0x3000, Node(0, 0, 1, 0));
    }
};

TEST_F(MemoryWindowsTest, TheUploadWindowListsThePrintersFilesAndDownloadsThem)
{
    const memorytest::StandardImage image = memorytest::PutStandardImage(printer);
    auto profile = std::make_shared<clsPrinter>();
    frmUpload window(*connection, profile, QStringLiteral("Model K80"), std::make_unique<MRXPrinterMemory>());
    QTreeWidgetItem* printerNode = window.NodeByKey(QStringLiteral("printer"));
    window.ClickNode(printerNode);
    QStringList children;
    for (int i = 0; i < printerNode->childCount(); ++i)
        children.append(printerNode->child(i)->text(0));
    EXPECT_EQ(children,
              (QStringList{"Alpha (100 bytes)", "Beta (57 bytes)", "Logo (40 bytes)", "Bad (20 bytes)", " (3 bytes)",
                           "R3.30 (size unknown)", "Hardware Tags (4 bytes)", "Parameters (21 bytes)"}));

    const QString path = folder.filePath(QStringLiteral("alpha.hvf"));
    window.ClickNode(printerNode->child(0));
    files.Choose(path);
    window.cmdBegin->click();
    EXPECT_TRUE(ReadFile(path) == image.alpha);

    window.ClickNode(printerNode->child(3));
    window.cmdBegin->click();
    EXPECT_EQ(Texts(), QStringList{"The checksum failed on the downloaded file. Download aborted."});
    EXPECT_EQ(files.asked.size(), 1) << "nothing to save";

    // Cancel while the firmware is read: no further block is asked for.
    asked.clear();
    window.ClickNode(printerNode->child(5));
    qsizetype cancelledAt = -1;
    afterCommand = [&] {
        if (cancelledAt < 0 && window.cmdBegin->text() == QStringLiteral("Cancel") &&
            printer.memoryCommands.last().mid(3, 4) == MemoryImagePrinter::BigEndian(768, 4)) {
            cancelledAt = printer.memoryCommands.size();
            window.cmdBegin->click();
        }
    };
    window.cmdBegin->click();
    EXPECT_EQ(printer.memoryCommands.size(), cancelledAt);
    EXPECT_TRUE(asked.isEmpty()) << Texts().join('|').toStdString();
    EXPECT_EQ(files.asked.size(), 1);
    EXPECT_EQ(window.cmdBegin->text(), QStringLiteral("Begin Download"));
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(MemoryWindowsTest, TheNodeBrowserShowsANodeAndSavesItAsAOneBitBmp)
{
    PutChain();
    connection->CommSettings->PollEnabled = true;
    {
        frmNodeBrowse window(*connection, *Globals()->objSettings);
        EXPECT_FALSE(connection->CommSettings->PollEnabled()) << "polling waits while the browser is open";
        ASSERT_TRUE(window.Load());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Node Browser"));
        EXPECT_EQ(window.txtMem->text(), QStringLiteral("1024/4096 (25%)"));
        EXPECT_EQ(window.txtConfig->text(), QStringLiteral("R1"));
        EXPECT_EQ(window.txtCRC->text(), QStringLiteral("FFFF"));
        ASSERT_EQ(window.lstView->topLevelItemCount(), 3);
        EXPECT_EQ(window.lstView->topLevelItem(0)->text(2), QStringLiteral("0: Pixel Data"));

        const struct {
            int row;
            int dotsWide;
            int rows;
            qsizetype fileSize;
        } nodes[] = {{0, 640, 3, 302}, {1, 24, 2, 62 + 4 * 2}};
        for (const auto& n : nodes) {
            SCOPED_TRACE(n.row);
            QTreeWidgetItem* row = window.lstView->topLevelItem(n.row);
            window.lstView->setCurrentItem(row);
            window.ShowNode(row);
            EXPECT_EQ(window.Viewer->size(), QSize(n.dotsWide, n.rows));
            EXPECT_EQ(window.cmdRefresh->text(), QStringLiteral("Refresh"));
            const QString path = folder.filePath(QStringLiteral("node%1.bmp").arg(n.row));
            files.Choose(path);
            window.mnuSaveNode_Click();
            const QByteArray bmp = ReadFile(path);
            ASSERT_EQ(bmp.size(), n.fileSize);
            EXPECT_EQ(bmp.left(2), QByteArray("BM"));
            EXPECT_EQ(Int32At(bmp, 2), n.fileSize);
            EXPECT_EQ(Int32At(bmp, 10), 62);
            EXPECT_EQ(Int32At(bmp, 18), n.dotsWide);
            EXPECT_EQ(Int32At(bmp, 22), -n.rows) << "the top row first";
            EXPECT_EQ(bmp.mid(62, 1), QByteArray("\x80")) << "the node's first dot is the leftmost";
            const QImage read(path);
            ASSERT_FALSE(read.isNull());
            EXPECT_EQ(read.size(), QSize(n.dotsWide, n.rows));
            EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::black));
            EXPECT_EQ(read.pixelColor(1, 0), QColor(Qt::white));
        }
        // The second strip's rows are padded; its second row starts with the fourth byte.
        const QImage second(folder.filePath(QStringLiteral("node1.bmp")));
        EXPECT_EQ(second.pixelColor(0, 1), QColor(Qt::white));
        EXPECT_EQ(second.pixelColor(2, 1), QColor(Qt::black)) << "04 reversed is 20: the third dot";
        EXPECT_EQ(Globals()->objSettings->objSaverLoader->GS(QStringLiteral("LastSaveNode")),
                  folder.filePath(QStringLiteral("node1.bmp")));

        // A cut has no picture to save, and the file chosen for it is left alone.
        const QString kept = folder.filePath(QStringLiteral("kept.bmp"));
        QFile existing(kept);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        window.lstView->setCurrentItem(window.lstView->topLevelItem(2));
        const qsizetype commands = printer.memoryCommands.size();
        window.ShowNode(window.lstView->topLevelItem(2));
        EXPECT_EQ(printer.memoryCommands.size(), commands) << "no traffic for a cut";
        EXPECT_EQ(window.Viewer->size(), QSize(0, 0));
        files.Choose(kept);
        window.mnuSaveNode_Click();
        EXPECT_EQ(ReadFile(kept), QByteArray("old"));
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_TRUE(asked.last().text.startsWith(QStringLiteral("An error occurred saving the file to disk: ")));
        EXPECT_TRUE(asked.last().text.endsWith(QStringLiteral(". The file was not saved.")));
    }
    EXPECT_TRUE(connection->CommSettings->PollEnabled()) << "polling resumes when the browser closes";
}

TEST_F(MemoryWindowsTest, ACancelledNodeReadIsReportedAndTriedAgainLater)
{
    PutChain();
    QByteArray strip(80 * 1000, '\x01');
    printer.Put(0x1000, Node(80, 1000, 0, 0, strip));
    frmNodeBrowse window(*connection, *Globals()->objSettings);
    ASSERT_TRUE(window.Load());
    QTreeWidgetItem* row = window.lstView->topLevelItem(0);
    int reads = 0;
    afterCommand = [&] {
        if (window.cmdRefresh->text() == QStringLiteral("Cancel Download") && ++reads == 4)
            window.cmdRefresh->click();
    };
    window.ShowNode(row);
    EXPECT_EQ(Texts(), QStringList{"Failed to read node from printer."});
    EXPECT_EQ(window.cmdRefresh->text(), QStringLiteral("Refresh"));
    EXPECT_EQ(window.Viewer->size(), QSize(0, 0));
    EXPECT_LT(reads, 10) << "the read stopped at the next block";

    afterCommand = nullptr;
    window.ShowNode(row);
    EXPECT_EQ(window.Viewer->size(), QSize(640, 1000)) << "read again, whole";
}

TEST_F(MemoryWindowsTest, ACancelClickedDuringTheLastBlockCancelsNothingLater)
{
    PutChain();
    frmNodeBrowse window(*connection, *Globals()->objSettings);
    ASSERT_TRUE(window.Load());
    const int walks = printer.crcResets;
    // The click arrives while the last block of the first strip's data is read.
    const uint32_t dataEnd = 0x1000 + 10 + 240;
    bool clicked = false;
    afterCommand = [&] {
        const QByteArray& last = printer.memoryCommands.last();
        if (!clicked && window.cmdRefresh->text() == QStringLiteral("Cancel Download") &&
            qFromBigEndian<uint32_t>(last.constData() + 3) + qFromBigEndian<uint16_t>(last.constData() + 7) ==
                dataEnd) {
            clicked = true;
            QMetaObject::invokeMethod(window.cmdRefresh, &QPushButton::click, Qt::QueuedConnection);
        }
    };
    window.ShowNode(window.lstView->topLevelItem(0));
    QCoreApplication::processEvents();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(printer.crcResets, walks) << "the click walked the nodes again";
    EXPECT_EQ(window.Viewer->size(), QSize(640, 3));

    afterCommand = nullptr;
    window.ShowNode(window.lstView->topLevelItem(1));
    EXPECT_TRUE(asked.isEmpty()) << Texts().join('|').toStdString();
    EXPECT_EQ(window.Viewer->size(), QSize(24, 2)) << "the next read is not cancelled";
}

TEST_F(MemoryWindowsTest, APrinterWithoutNodeSupportGetsNoBrowserAndIsToldWhichPrintersHaveIt)
{
    PutChain();
    printer.answers[MemoryImagePrinter::NodeCrc] = QByteArray("\x01");
    frmNodeBrowse window(*connection, *Globals()->objSettings);
    EXPECT_FALSE(window.Load()) << "the browser is not opened";
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(
        asked.first().text.startsWith(QStringLiteral("This firmware does not have CRC or Node Browse support.")));
    EXPECT_TRUE(asked.first().text.contains(QStringLiteral("kiosk printers of the MRX family")));
}

TEST_F(MemoryWindowsTest, TheTagManagerSendsOrInsertsItsCommandAndKeepsEachKey)
{
    Globals()->objSettings->FWKey = QStringLiteral("0102");
    Globals()->objSettings->BWKey = QStringLiteral("A0B0");
    QStringList inserted;
    bool editorOpen = true;
    frmTagMan window(*connection, *Globals()->objSettings, [&](const QString& text) {
        if (editorOpen)
            inserted.append(text);
        return editorOpen;
    });
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tag Management"));
    EXPECT_EQ(window.txtKey->text(), QStringLiteral("0102"));
    window.optBW->click();
    EXPECT_EQ(window.txtKey->text(), QStringLiteral("A0B0"));
    QTest::keyClicks(window.txtKey, QStringLiteral("C0"));
    EXPECT_EQ(Globals()->objSettings->BWKey(), QStringLiteral("A0B0C0"));
    window.OptFW->click();
    EXPECT_EQ(window.txtKey->text(), QStringLiteral("0102"));
    EXPECT_EQ(Globals()->objSettings->FWKey(), QStringLiteral("0102")) << "switching stores nothing";

    window.txtData->setText(QStringLiteral("ABC"));
    window.cmdWrite->click();
    window.cmdDelete->click();
    EXPECT_EQ(Texts(), QStringList(2, TagCommand::kNeedsSemicolon));

    asked.clear();
    window.txtData->setText(QStringLiteral("ABC;"));
    window.cmdWrite->click();
    window.cmdDelete->click();
    EXPECT_EQ(terminal.Read(23).toHex(), QByteArray("1b267701020052044142433b"
                                                    "1b2664010200044142433b"));
    EXPECT_EQ(Texts(), QStringList{"Please wait for the printer to reset, then click OK."});

    asked.clear();
    window.chkInsert->setChecked(true);
    window.cmdDelete->click();
    window.cmdWrite->click();
    EXPECT_EQ(inserted, (QStringList{"<ESC>&d<SEQ 0102><0><4>ABC;", "<ESC>&w<SEQ 0102><0>R<4>ABC;"}));
    EXPECT_TRUE(asked.isEmpty()) << "no reset to wait for: " << Texts().join('|').toStdString();
    editorOpen = false;
    window.cmdWrite->click();
    EXPECT_EQ(Texts(), QStringList{"Active window must be an edit window in order to insert a command."});
    EXPECT_TRUE(terminal.ReadAvailable().isEmpty()) << "nothing sent while inserting";
}
