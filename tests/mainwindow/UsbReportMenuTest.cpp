// The Tools menu's USB report item opens the report window modally on what
// the enumeration finds, with the transmit port's USB printer to select.

#include "MainWindowFixture.h"

#include "comm/clsCommuncation.h"
#include "usb/frmUSBReport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>

namespace {

class UsbReportMenuTest : public MainWindowTest {};

QAction* ToolsItem(frmMain* window, const QString& name)
{
    for (QAction* top : window->menuBar()->actions())
        if (top->menu() && top->text() == QStringLiteral("&Tools"))
            for (QAction* action : top->menu()->actions())
                if (action->objectName() == name)
                    return action;
    return nullptr;
}

TEST_F(UsbReportMenuTest, OpensTheReportWindowOnTheEnumeratedComputer)
{
    frmMain* window = Start();
    QAction* item = ToolsItem(window, QStringLiteral("mnuToolsUSBReport"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("&USB Device Report..."));

    int enumerations = 0;
    window->SetUsbReportSources({[&](USBNodeList& list) {
                                     ++enumerations;
                                     list.NodeCount = 1;
                                     list.Nodes.resize(USBNodeCapacityStep);
                                     list.Nodes[0].Kind = USBNodeKind::Root;
                                     return true;
                                 },
                                 [] { return 0; }},
                                {});
    ASSERT_TRUE(item->isEnabled());
    QString shown;
    QString selectKey = QStringLiteral("unset");
    QTimer::singleShot(0, [&] {
        auto* report = qobject_cast<frmUSBReport*>(QApplication::activeModalWidget());
        ASSERT_NE(report, nullptr);
        shown = report->tvUSB->topLevelItem(0)->text(0);
        selectKey = report->strSelectDeviceKey;
        report->mnuClose->trigger();
    });
    item->trigger();
    EXPECT_EQ(enumerations, 1);
    EXPECT_EQ(shown, QStringLiteral("Local Computer"));
    EXPECT_EQ(selectKey, window->clsIO->TrueUSBParentName(false));
    Close(window);
}

} // namespace
