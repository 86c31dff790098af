// The main window's share of the VKQ window: its Tools menu item.

#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "editor/frmEdit.h"
#include "vkq/frmVKQ.h"

#include <QAction>
#include <QMenu>

void frmMain::BuildVkqCommand()
{
    QAction* open = TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("VK&Q Settings Interface..."));
    open->setObjectName(QStringLiteral("mnuToolsVKQ"));
    connect(open, &QAction::triggered, this, [this] {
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
