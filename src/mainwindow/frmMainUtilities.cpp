// The main window's share of the utilities window: its Tools menu item, shown
// for printers with calibration or boot loading tools.

#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "maintenance/utilities/frmUtilities.h"
#include "printer/PrinterDependentMenus.h"
#include "printer/PrinterEvents.h"

#include <QAction>
#include <QMenu>

void frmMain::BuildUtilitiesCommand()
{
    QAction* open = TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("&Boot Loading and Calibration..."));
    open->setObjectName(QStringLiteral("mnuToolsUtilities"));
    open->setVisible(false);
    RefusedDuringWork(open);
    connect(Globals()->objPrinterEvents.get(), &PrinterEvents::CurrentPrinterChanged, open,
            [open](const std::shared_ptr<const clsPrinter>&, const PrinterDependentMenus& menus) {
                open->setVisible(menus.ToolsItemVisible(ToolsBootLoading));
            });
    connect(open, &QAction::triggered, this, [this] {
        if (RefusedWhileBusy(kSendRefusal) || !clsIO->bolCheckReadReady(false))
            return;
        frmUtilities window(*clsIO, Globals()->objCurrentPrinter, this);
        window.exec();
    });
}
