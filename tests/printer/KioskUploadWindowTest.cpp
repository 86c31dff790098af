// The kiosk upload window driven as a user drives it: its tree, the buttons
// each node offers, the printer's directory, a local file sent to a serial
// printer and a printer file saved to disk.

#include "printer/KioskTestPrinter.h"
#include "printer/frmUpload.h"

#include "app/Startup.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "printer/clsPrinter.h"
#include "support/ConnectionFixture.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using kiosktest::CannedPrinterFiles;

namespace {

QStringList Children(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts.append(node->child(i)->text(0));
    return texts;
}

} // namespace

class KioskUploadWindowTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        Globals()->objSettings = std::make_shared<clsSettings>();
        Startup::BindSettings(*Globals()->objSettings, QStringLiteral("/Quorvel/generalsettings"));
        ASSERT_TRUE(folder.isValid());
        pugi::xml_node list = Globals()->objXMLSettings->child("Quorvel").append_child("quorvelfilelist");
        pugi::xml_node fonts = list.append_child("fonts");
        pugi::xml_node big = fonts.append_child("File");
        big.append_attribute("Display_Name") = "Big Font";
        big.text() = folder.filePath(QStringLiteral("big.hvf")).toUtf8().constData();
        fonts.append_child("File").text() = "/nameless.hvf";
        printer->setLegacyInterfaceEnum(4);
        printer->setCanSelfTest(true);
        auto files = std::make_unique<CannedPrinterFiles>();
        canned = files.get();
        canned->nothingMessage = QStringLiteral("(Printer has no files)");
        canned->files = {{"Logo", "HVL", 6, QByteArray("LOGO42"), CannedPrinterFiles::FileRead},
                         {"Font", "HVF", 3, QByteArray("abc"), CannedPrinterFiles::FileRead}};
        window = std::make_unique<frmUpload>(*connection, printer, QStringLiteral("Model K80"), std::move(files));
    }
    void TearDown() override
    {
        window.reset();
        ConnectionFixture::TearDown();
    }
    void Click(const QString& key)
    {
        QTreeWidgetItem* node = window->NodeByKey(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        window->ClickNode(node);
    }
    // The pseudo-terminal as the port, raw and unpolled; false where the system has none.
    bool UseTerminal(porttest::PseudoTerminal& terminal)
    {
        if (terminal.SlavePath().isEmpty() || !terminal.MakeRaw())
            return false;
        UsePort(terminal.SlavePath(), true);
        connection->setPollEnabled(false);
        return true;
    }
    // A local raw-data file of 11 bytes; empty when it could not be written.
    QString SlipFile() const
    {
        const QString path = folder.filePath(QStringLiteral("slip.prn"));
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(kSlip) == kSlip.size() && file.flush() ? path : QString();
    }

    static inline const QByteArray kSlip = QByteArrayLiteral("slip text\r\n");
    QTemporaryDir folder;
    std::shared_ptr<clsPrinter> printer = std::make_shared<clsPrinter>();
    CannedPrinterFiles* canned = nullptr;
    std::unique_ptr<frmUpload> window;
};

TEST_F(KioskUploadWindowTest, TheTreeHoldsTheProgramListTheLocalFilesAndThePrinter)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Transfer File"));
    QStringList roots;
    for (int i = 0; i < window->tvFiles->topLevelItemCount(); ++i)
        roots.append(window->tvFiles->topLevelItem(i)->text(0));
    EXPECT_EQ(roots, (QStringList{"Quorvel", "Local File", "Printer"}));
    EXPECT_EQ(Children(window->NodeByKey(QStringLiteral("quorvel"))),
              (QStringList{"Firmware", "Fonts", "Logotypes", "Raw Data"}));
    EXPECT_EQ(Children(window->NodeByKey(QStringLiteral("fonts"))), QStringList{"Big Font (big.hvf)"});
    EXPECT_EQ(Children(window->NodeByKey(QStringLiteral("local"))),
              (QStringList{"Select Firmware...", "Select Font...", "Select Logotype...", "Select Raw Data..."}));
    EXPECT_EQ(window->NodeByKey(QStringLiteral("printer"))->childCount(), 0) << "read only when clicked";
}

TEST_F(KioskUploadWindowTest, EachNodeOffersItsButtons)
{
    const QString listedFont = window->NodeByKey(QStringLiteral("fonts"))->child(0)->data(0, Qt::UserRole).toString();
    const struct {
        QString key;
        bool begin, add, remove;
        QString function; // empty: hidden
        bool view;
        QString caption;
    } cases[] = {
        {"quorvel", false, false, false, {}, false, "Begin Upload"},
        {"fonts", false, true, false, {}, false, "Begin Upload"},
        {listedFont, true, true, true, "&Erase all Fonts", false, "Begin Upload"},
        {"firmware", false, true, false, {}, false, "Begin Upload"},
        {"local", false, false, false, {}, false, "Select File..."},
        {"l_firmware", true, true, false, "&Print Self Test Page", false, "Select File..."},
        {"l_logotype", true, true, false, "&Erase all Logotypes", true, "Select File..."},
        {"l_rawdata", true, true, false, {}, false, "Select File..."},
        {"printer", false, false, false, {}, false, "Begin Download"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        Click(c.key);
        EXPECT_EQ(window->cmdBegin->isEnabled(), c.begin);
        EXPECT_EQ(window->cmdAdd->isEnabled(), c.add);
        EXPECT_EQ(window->cmdRemove->isEnabled(), c.remove);
        EXPECT_EQ(!window->cmdFunction->isHidden(), !c.function.isEmpty());
        if (!c.function.isEmpty()) {
            EXPECT_EQ(window->cmdFunction->text(), c.function);
        }
        EXPECT_EQ(!window->cmdView->isHidden(), c.view);
        EXPECT_EQ(window->cmdBegin->text(), c.caption);
    }
    printer->setLegacyInterfaceEnum(11);
    Click(QStringLiteral("l_firmware"));
    EXPECT_EQ(window->cmdFunction->text(), QStringLiteral("&Print Config Page"));
    printer->setCanSelfTest(false);
    Click(QStringLiteral("l_firmware"));
    EXPECT_TRUE(window->cmdFunction->isHidden());
}

TEST_F(KioskUploadWindowTest, ThePrinterBranchIsReadAtEveryClickAndNeverDoubles)
{
    Click(QStringLiteral("printer"));
    Click(QStringLiteral("printer"));
    EXPECT_EQ(canned->directoryReads, 2);
    QTreeWidgetItem* printerNode = window->NodeByKey(QStringLiteral("printer"));
    EXPECT_EQ(printerNode->text(0), QStringLiteral("Printer"));
    EXPECT_EQ(Children(printerNode), (QStringList{"Font (3 bytes)", "Logo (6 bytes)"}));
    canned->files.clear();
    Click(QStringLiteral("printer"));
    EXPECT_EQ(Children(printerNode), QStringList{"(Printer has no files)"});
    Click(QStringLiteral("errormessage"));
    EXPECT_FALSE(window->cmdBegin->isEnabled());

    frmUpload unreadable(*connection, printer, QStringLiteral("Model K80"), nullptr);
    QTreeWidgetItem* node = unreadable.NodeByKey(QStringLiteral("printer"));
    unreadable.ClickNode(node);
    EXPECT_EQ(Children(node), QStringList{"(Printer directory could not be read)"});
}

TEST_F(KioskUploadWindowTest, ALocalFileIsPickedAndSentAndTheNextCanBePickedAtOnce)
{
    porttest::PseudoTerminal terminal;
    if (!UseTerminal(terminal))
        GTEST_SKIP() << "no pseudo-terminal";
    const QString path = SlipFile();
    ASSERT_FALSE(path.isEmpty());

    Click(QStringLiteral("local"));
    Click(QStringLiteral("l_rawdata"));
    files.Choose(path);
    window->cmdBegin->click();
    EXPECT_EQ(terminal.Read(kSlip.size()), kSlip);
    EXPECT_EQ(window->cmdBegin->text(), QStringLiteral("Select File..."));
    EXPECT_TRUE(window->tvFiles->isEnabled());
    EXPECT_EQ(window->ProgressBar1->value(), 0);
    EXPECT_TRUE(window->lblTotalBytes->text().isEmpty());
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].filters.value(0).description, QStringLiteral("Raw Data Files"));
    EXPECT_EQ(asked.size(), 1) << "the reminder after the upload";

    window->cmdAdd->click();
    EXPECT_EQ(files.asked.size(), 2) << "the add button picks the next file";
    EXPECT_EQ(connection->BytesWritten, 0) << "on its own the window counts each upload afresh";
}

// Opened by a running script, the window works inside the run: an upload adds
// to what the run has counted, and the run's Cancel stays set, sends nothing
// more and ends the window's work.
TEST_F(KioskUploadWindowTest, InsideARunAnUploadAddsToTheRunsCountAndKeepsItsCancel)
{
    porttest::PseudoTerminal terminal;
    if (!UseTerminal(terminal))
        GTEST_SKIP() << "no pseudo-terminal";
    const QString path = SlipFile();
    ASSERT_FALSE(path.isEmpty());
    const clsCommuncation::RunsCancel run(*connection);
    window = std::make_unique<frmUpload>(*connection, printer, QStringLiteral("Model K80"), nullptr,
                                         KioskWorkAccount::Owner::Run);
    window->show();
    connection->BytesWritten = 500;

    Click(QStringLiteral("local"));
    Click(QStringLiteral("l_rawdata"));
    files.Choose(path);
    window->cmdBegin->click();
    EXPECT_EQ(terminal.Read(kSlip.size()), kSlip);
    EXPECT_EQ(connection->BytesWritten, 511);
    EXPECT_TRUE(window->isVisible());

    connection->RequestCancelPrint();
    files.Choose(path);
    window->cmdBegin->click();
    EXPECT_TRUE(terminal.ReadAvailable().isEmpty()) << "nothing goes out after the run's Cancel";
    EXPECT_TRUE(connection->CancelPrint()) << "only the run's end clears its Cancel";
    EXPECT_EQ(connection->BytesWritten, 511);
    EXPECT_FALSE(window->isVisible()) << "the window's work ends with the run";
}

TEST_F(KioskUploadWindowTest, APrinterFileIsDownloadedAndSaved)
{
    Click(QStringLiteral("printer"));
    QTreeWidgetItem* logo = window->NodeByKey(QStringLiteral("printer"))->child(1);
    window->ClickNode(logo);
    EXPECT_EQ(window->cmdBegin->text(), QStringLiteral("Begin Download"));
    ASSERT_TRUE(window->cmdBegin->isEnabled());
    const QString path = folder.filePath(QStringLiteral("logo.hvl"));
    files.Choose(path);
    window->cmdBegin->click();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("LOGO42"));
    EXPECT_EQ(window->cmdBegin->text(), QStringLiteral("Begin Download"));
    EXPECT_EQ(window->ProgressBar1->value(), 0) << "the read's end resets the bar";

    Click(QStringLiteral("quorvel"));
    window->ClickNode(logo->parent()->child(0));
    window->cmdBegin->setEnabled(true);
    EXPECT_EQ(window->cmdBegin->text(), QStringLiteral("Begin Upload"));
    window->cmdBegin->click();
    EXPECT_EQ(asked.size(), 1) << "a printer file is no file to upload";
}
