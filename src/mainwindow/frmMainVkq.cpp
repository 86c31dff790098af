// The main window's share of the VKQ window: its Tools menu item.

#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "editor/frmEdit.h"
#include "printer/PrinterDependentMenus.h"
#include "printer/PrinterEvents.h"
#include "vkq/frmVKQ.h"

#include <QAction>
#include <QMenu>

void frmMain::BuildVkqCommand()
{
    QAction* open = TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("VK&Q Settings Interface..."));
    open->setObjectName(QStringLiteral("mnuToolsVKQ"));
    open->setVisible(false);
    RefusedDuringWork(open);
    connect(Globals()->objPrinterEvents.get(), &PrinterEvents::CurrentPrinterChanged, open,
            [open](const std::shared_ptr<const clsPrinter>&, const PrinterDependentMenus& menus) {
                open->setVisible(menus.VkqSettings && menus.ToolsItemVisible(ToolsSettings));
            });
    connect(open, &QAction::triggered, this, [this] {
        if (RefusedWhileBusy(kSendRefusal))
            return;
        frmVKQ window(
            *clsIO, Globals()->objXMLSettings, mdlGeneral::SettingsFilePath(),
            [this]() -> QPlainTextEdit* {
                frmEdit* editor = ActiveEditor();
                return editor ? editor->txtEdit : nullptr;
            },
            this);
        window.exec();
    });
}
