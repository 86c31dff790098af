// The USB report window driven as a user would: the tree it shows, the
// preselected printer, the detail lines, Refresh, and its three files.

#include "UsbReportFixture.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/ByteFields.h"
#include "support/CoreFixture.h"
#include "support/SettingsBranch.h"
#include "usb/UsbReportFile.h"
#include "usb/frmUSBReport.h"

#include <QAction>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

using namespace usbtest;

namespace {

class frmUSBReportTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        branch.Bind(*settings);
        Globals()->objSettings = settings;
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        window.reset();
        QLocale::setDefault(m_locale);
        CoreFixture::TearDown();
    }

    frmUSBReport& Open(const QString& selectKey = QString())
    {
        window = std::make_unique<frmUSBReport>(UsbEnumeration{[this](USBNodeList& list) {
                                                                   ++enumerations;
                                                                   if (!enumerationWorks)
                                                                       return false;
                                                                   list = computer;
                                                                   return true;
                                                               },
                                                               [this] { return errorCount; }},
                                                SampleNames());
        window->strSelectDeviceKey = selectKey;
        window->show();
        return *window;
    }

    // Every item of the tree in pre-order, one tab per level before its text.
    static QStringList Texts(const QTreeWidget& tree)
    {
        QStringList texts;
        std::function<void(const QTreeWidgetItem*, int)> add = [&](const QTreeWidgetItem* item, int depth) {
            texts.append(QString(depth, QLatin1Char('\t')) + item->text(0));
            for (int i = 0; i < item->childCount(); ++i)
                add(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            add(tree.topLevelItem(i), 0);
        return texts;
    }

    QByteArray Golden(const char* name) const
    {
        QFile file(QStringLiteral(QV_USB_GOLDEN "/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static QByteArray FileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    qvtest::SettingsBranch branch{"generalsettings"};
    std::shared_ptr<clsSettings> settings = std::make_shared<clsSettings>();
    QTemporaryDir folder;
    SampleNodes nodes;
    USBNodeList computer = SampleList(&nodes);
    bool enumerationWorks = true;
    qint32 errorCount = 0;
    int enumerations = 0;
    std::unique_ptr<frmUSBReport> window;

private:
    QLocale m_locale;
};

TEST_F(frmUSBReportTest, ShowsTheComputerAsATreeAndSelectsThePrinter)
{
    Open(kPrinterKey);
    EXPECT_EQ(window->windowTitle(), "USB Device Report");
    EXPECT_EQ(Texts(*window->tvUSB),
              QStringList({"Local Computer", "\txHCI Host Controller (Host Controller)", "\t\tRoot Hub",
                           "\t\t\tPort 1 (Connected)", "\t\t\t\thub (Hub)", "\t\t\t\t\tPort 1 (Connected)",
                           "\t\t\t\t\t\tNORVALE KP-300 Kiosk Printer  [Handled by usblp]",
                           "\t\t\t\t\tPort 2 (Connected)", "\t\t\t\t\t\tKeys Ltd Compact Keyboard [Handled by usbhid]",
                           "\t\t\t\t\tPort 3", "\t\t\t\t\tPort 4", "\t\t\tPort 2"}));
    EXPECT_TRUE(window->tvUSB->isEnabled());
    QTreeWidgetItem* selected = window->tvUSB->currentItem();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->text(0), "NORVALE KP-300 Kiosk Printer  [Handled by usblp]");
    for (QTreeWidgetItem* up = selected->parent(); up; up = up->parent())
        EXPECT_TRUE(up->isExpanded()) << up->text(0).toStdString();
    for (QTreeWidgetItem* item : window->tvUSB->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive))
        EXPECT_FALSE(item->icon(0).isNull()) << item->text(0).toStdString();
    EXPECT_EQ(window->tvInfo->topLevelItem(0)->text(0), "Device");
    EXPECT_TRUE(window->tvInfo->topLevelItem(0)->isExpanded());
}

TEST_F(frmUSBReportTest, ClickingANodeShowsItsDetailsAndExportsThem)
{
    Open();
    EXPECT_EQ(Texts(*window->tvInfo),
              QStringList({"This is the root node. Select a child node in the above list for more information."}));
    QTreeWidgetItem* hub = window->tvUSB->findItems("hub (Hub)", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_TRUE(hub);
    window->tvUSB->setCurrentItem(hub);
    EXPECT_EQ(Texts(*window->tvInfo).mid(0, 3), QStringList({"Hub", "\tHub Name: 1-1", "\tNumber of ports: 4"}));

    const QString target = folder.filePath("hub.txt");
    files.Choose(target);
    window->mnuExportTab->trigger();
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].kind, platform::FileDialogRequest::Save);
    EXPECT_EQ(files.asked[0].title, "Export USB Information");
    EXPECT_EQ(files.asked[0].filters[0].DisplayText(), "Text Files (*.txt)");
    EXPECT_EQ(FileBytes(target), Golden("hub.txt"));
    EXPECT_EQ(branch.TextInFile("LastUSBReportFile"), target);

    // A cancelled dialog writes nothing and keeps the stored folder.
    window->mnuExportTab->trigger();
    EXPECT_EQ(branch.TextInFile("LastUSBReportFile"), target);
    EXPECT_TRUE(asked.isEmpty());

    // A file that cannot be written is reported, not passed over.
    files.Choose(folder.filePath("missing/hub.txt"));
    window->mnuExportTab->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.startsWith("Quorvel could not write the file ")) << asked[0].text.toStdString();
}

TEST_F(frmUSBReportTest, RefreshThatFailsKeepsTheWaitingNodeInADisabledTree)
{
    Open();
    enumerationWorks = false;
    errorCount = 3;
    window->mnuRefresh->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "Quorvel encountered an error reading information about the USB devices.");
    EXPECT_EQ(asked[0].title, "Quorvel USB Error");
    EXPECT_EQ(asked[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(Texts(*window->tvUSB), QStringList({"Please wait while the USB information is refreshed."}));
    EXPECT_FALSE(window->tvUSB->isEnabled());
    EXPECT_EQ(window->NodeList(), computer) << "the old list stays";

    enumerationWorks = true;
    window->mnuRefresh->trigger();
    EXPECT_TRUE(window->tvUSB->isEnabled());
    EXPECT_EQ(window->tvUSB->topLevelItem(0)->text(0), "Local Computer");
}

TEST_F(frmUSBReportTest, AComputerWithoutDevicesSaysSo)
{
    computer = NodeListBuilder().list;
    Open();
    EXPECT_EQ(Texts(*window->tvUSB), QStringList({"Local Computer"}));
    enumerationWorks = false;
    window->mnuRefresh->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "This system has no USB Devices.");
    EXPECT_EQ(Texts(*window->tvUSB), QStringList({"Please wait while the USB information is refreshed."}));
    EXPECT_TRUE(window->tvUSB->isEnabled());
    EXPECT_EQ(window->NodeList().NodeCount, 0);
}

TEST_F(frmUSBReportTest, ACompleteReportLoadsBackAsTheRemoteComputer)
{
    Open(kPrinterKey);
    const QString report = folder.filePath("pc.qvu");
    files.Choose(report);
    window->mnuExportFull->trigger();
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].title, "Export Complete USB Report");
    EXPECT_EQ(files.asked[0].filters[0].DisplayText(), "Quorvel USB Reports (*.qvu)");
    const UsbReportContents written = ReadUsbReport(FileBytes(report));
    ASSERT_EQ(written.Status, UsbReportStatus::Loaded);
    EXPECT_EQ(written.List, computer);

    window = nullptr;
    computer = NodeListBuilder().list;
    Open(kPrinterKey);
    files.Choose(report);
    window->mnuImportFull->trigger();
    EXPECT_EQ(files.asked[1].kind, platform::FileDialogRequest::Open);
    EXPECT_EQ(files.asked[1].title, "Import Complete USB Report");
    EXPECT_EQ(files.asked[1].initialFolder, report);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(window->tvUSB->topLevelItem(0)->text(0), "Remote Computer - " + written.ComputerText);
    EXPECT_EQ(window->tvUSB->currentItem()->text(0), "NORVALE KP-300 Kiosk Printer  [Handled by usblp]");
    EXPECT_EQ(window->NodeList(), written.List);

    // Refresh shows the local computer again.
    window->mnuRefresh->trigger();
    EXPECT_EQ(Texts(*window->tvUSB), QStringList({"Local Computer"}));
}

TEST_F(frmUSBReportTest, ARefusedReportLeavesTheWindowAsItWas)
{
    Open();
    const QByteArray bytes = WriteUsbReport(NodeListBuilder().list, "PC2");
    // A text length past the end under a checksum that fits.
    QByteArray lying("QVU\0\0\0\0\xff\xff\0\0", 11);
    ByteFields::AppendInt32(lying, qint32(ByteFields::Crc32(lying)));
    const struct {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {QByteArray(bytes).replace(13, 1, "\x7f"),
         "This Quorvel USB Report has an invalid checksum and cannot be loaded."},
        {QByteArray(bytes).replace(0, 1, "q"),
         "This file does not appear to be a Quorvel USB Report. Please select try your import operation again and "
         "select a different file."},
        {QByteArray(bytes).replace(3, 1, "\x01"),
         "This Quorvel USB report is of a newer version than this version of Quorvel can decode. Please contact "
         "Norvale to see if an updated version of Quorvel is available."},
        {lying, "This Quorvel USB Report is damaged and cannot be loaded."},
    };
    const QStringList before = Texts(*window->tvUSB);
    for (const auto& c : cases) {
        const QString path = folder.filePath("bad.qvu");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        asked.clear();
        files.Choose(path);
        window->mnuImportFull->trigger();
        ASSERT_EQ(asked.size(), 1) << c.message;
        EXPECT_EQ(asked[0].text, c.message);
        EXPECT_EQ(asked[0].title, platform::ProgramTitle());
        EXPECT_EQ(window->NodeList(), computer);
        EXPECT_EQ(Texts(*window->tvUSB), before);
    }
}

TEST_F(frmUSBReportTest, ClosingEmptiesBothTrees)
{
    Open();
    window->mnuClose->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->tvUSB->topLevelItemCount(), 0);
    EXPECT_EQ(window->tvInfo->topLevelItemCount(), 0);
    EXPECT_EQ(enumerations, 1);
}

} // namespace
