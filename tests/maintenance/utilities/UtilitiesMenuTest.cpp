// The main window's Tools item of the utilities window: shown for printers with
// calibration or boot loading tools, and opening the window only on a
// connection that can read the printer's replies.

#include "mainwindow/MainWindowFixture.h"

#include "comm/clsCommuncation.h"
#include "maintenance/utilities/frmUtilities.h"
#include "printer/PrinterDependentMenus.h"
#include "printer/PrinterEvents.h"
#include "printer/clsPrinter.h"

#include <QAction>
#include <QTabWidget>
#include <QTimer>

namespace {

class UtilitiesMenuTest : public MainWindowTest {};

} // namespace

TEST_F(UtilitiesMenuTest, TheItemFollowsTheFlagsAndOpensTheWindowOnlyWhenRepliesCanBeRead)
{
    frmMain* window = Start();
    auto* open = window->findChild<QAction*>(QStringLiteral("mnuToolsUtilities"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("&Boot Loading and Calibration..."));
    auto printer = std::make_shared<clsPrinter>();
    for (const int32_t flags : {0x100, 0x200, 0x300, 0x0, 0x400}) {
        printer->setLegacyInterfaceFlags(flags);
        emit Globals()->objPrinterEvents->CurrentPrinterChanged(printer, BuildPrinterDependentMenus(*printer, false));
        EXPECT_EQ(open->isVisible(), (flags & 0x300) != 0) << flags;
    }

    printer->setLegacyInterfaceFlags(0x200);
    printer->setLegacyInterfaceEnum(10);
    Globals()->objCurrentPrinter = printer;
    int opened = 0;
    int currentTab = -1;
    const auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* utilities = qobject_cast<frmUtilities*>(widget); utilities && utilities->isVisible()) {
                    ++opened;
                    currentTab = utilities->SSTab1->currentIndex();
                    utilities->close();
                }
            }
        });
    };
    window->clsIO->CommSettings->LeavePortsOpen = false;
    closeWhenShown();
    open->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0) << "a connection that cannot read keeps the window shut";

    window->clsIO->CommSettings->LeavePortsOpen = true;
    closeWhenShown();
    open->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(currentTab, frmUtilities::TabMRXM);
    Close(window);
}
