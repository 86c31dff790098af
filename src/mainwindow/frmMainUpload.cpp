// The main window's share of the upload window: the Tools menu item and the
// toolbar button that open it, and what it and the direct uploads use of this window.

#include "frmMain.h"

#include "InstanceMessages.h"
#include "comm/clsCommuncation.h"
#include "maintenance/upload/frmUploadFile.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

UploadWindowHost frmMain::UploadHost() { return {*clsIO, this, objScriptProcessor.get(), m_progressWindow}; }

void frmMain::ShowUploadWindow()
{
    if (RefusedWhileBusy(kSendRefusal))
        return;
    // A cancel left by earlier work would end the window's first upload at once.
    clsIO->ResetCancelPrint();
    frmUploadFile window(UploadHost(), this);
    window.ActiveEditor = [this] { return ActiveEditor(); };
    m_uploadWindow = &window;
    // Not closing the window would leave its transfer running: it cancels the transfer and closes after it.
    const PortWork open = Working(
        BusyState::Work::UploadWindow, [&window] { window.reject(); }, &window);
    window.exec();
}

void frmMain::BuildUploadCommands()
{
    QMenu* tools = TopMenu(QStringLiteral("&Tools"));
    auto* open = new QAction(QStringLiteral("&Upload File to Printer..."), tools);
    open->setObjectName(QStringLiteral("mnuToolsUpload"));
    open->setData(0);
    tools->insertAction(tools->actions().value(0), open);
    connect(open, &QAction::triggered, this, &frmMain::UploadCommand);
    RefusedDuringWork(open);

    QAction* button = tbrToolbar->addAction(QStringLiteral("Upload"), this, &frmMain::UploadCommand);
    button->setObjectName(QStringLiteral("Upload"));
    button->setToolTip(QStringLiteral("Upload a file to the printer"));
    RefusedDuringWork(button);

    // The open window's list follows a settings file that another program changed.
    connect(m_instanceMessages.get(), &InstanceMessages::SettingsReloaded, this, [this] {
        if (m_uploadWindow)
            m_uploadWindow->ReloadFilesFromXML();
    });
}
