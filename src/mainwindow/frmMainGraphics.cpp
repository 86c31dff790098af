// The main window's share of graphics conversion: the Tools menu's items that
// open the conversion window and print the configuration page.

#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "graphicsui/ConversionSession.h"
#include "graphicsui/FrmConversion.h"
#include "mainwindow/DocumentWindows.h"
#include "printer/PrinterDependentMenus.h"
#include "printer/PrinterEvents.h"
#include "printer/XmlStatusReader.h"

#include <QAction>
#include <QMenu>

void frmMain::BuildGraphicsCommands()
{
    m_graphicsConversion = std::make_shared<ConversionSession>();
    QAction* item = TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("&Graphics Conversion..."));
    item->setObjectName(QStringLiteral("mnuToolsGraphicsConversion"));
    connect(item, &QAction::triggered, this, &frmMain::ShowGraphicsConversion);

    // The printers that answer in XML print a configuration page drawn from their replies.
    QAction* page = TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("Print Config&uration Page"));
    page->setObjectName(QStringLiteral("mnuToolsConfigurationPage"));
    page->setVisible(false);
    RefusedDuringWork(page);
    connect(page, &QAction::triggered, this, [this] {
        if (RefusedWhileBusy(kSendRefusal))
            return;
        const PortWork printing = Working(BusyState::Work::ConfigurationPage, [this] { clsIO->RequestCancelPrint(); });
        XmlStatusReader reader;
        reader.objCommObject = clsIO.get();
        (void)reader.DoXMLConfigPage(false, false, false, QString(), QString(), 0);
        clsIO->ResetCancelPrint();
    });
    connect(Globals()->objPrinterEvents.get(), &PrinterEvents::CurrentPrinterChanged, page,
            [page](const std::shared_ptr<const clsPrinter>&, const PrinterDependentMenus& menus) {
                page->setVisible(menus.ToolsItemVisible(ToolsConfigurationPage));
            });
}

void frmMain::ShowGraphicsConversion()
{
    FrmConversion::Host host;
    host.io = clsIO.get();
    host.openEditWindows = int32_t(m_documents->Editors().size());
    host.activeEditor = [this] { return ActiveEditor(); };
    host.popupTransmitPorts = [this](const QPoint& at) {
        mnuTransmitPorts->exec(at);
        RefreshComStatus();
    };
    FrmConversion window(*m_graphicsConversion, std::move(host), this);
    window.exec();
}
