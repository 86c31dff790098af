// The main window's share of graphics conversion: the Tools menu's item that
// opens the conversion window.

#include "frmMain.h"

#include "graphicsui/ConversionSession.h"
#include "graphicsui/FrmConversion.h"
#include "mainwindow/DocumentWindows.h"

#include <QAction>
#include <QMenu>

void frmMain::BuildGraphicsCommands()
{
    m_graphicsConversion = std::make_shared<ConversionSession>();
    QAction* item = TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("&Graphics Conversion..."));
    item->setObjectName(QStringLiteral("mnuToolsGraphicsConversion"));
    connect(item, &QAction::triggered, this, &frmMain::ShowGraphicsConversion);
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
