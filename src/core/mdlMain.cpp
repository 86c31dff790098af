#include "mdlMain.h"

#include "clsGlobalObjects.h"
#include "clsSettings.h"
#include "frmError.h"
#include "mainwindow/frmMain.h"
#include "mdlError.h"
#include "mdlStartup.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBoxDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>

namespace mdlMain {
namespace {
// The main window of this run; it deletes itself when it closes.
QPointer<frmMain> g_mainWindow;
} // namespace

int Main(QApplication& application)
{
    mdlStartup::WriteWelcome();
    platform::InstallMessageBoxDialogs();
    frmError::Install();
    platform::DebugOutput(QStringLiteral("OS Version and XML Check Complete."));

    clsStartupCommandLine commandLine;
    bool settingsFileWasNew = false;
    if (!mdlStartup::PrepareCore(application.arguments().mid(1), commandLine, settingsFileWasNew))
        return 1;

    try {
        auto* window = new frmMain;
        window->setAttribute(Qt::WA_DeleteOnClose);
        g_mainWindow = window;
        QObject::connect(window, &frmMain::Unloaded, &ShutdownApplication);
        window->Form_Load();
        window->setEnabled(false);
        platform::DebugOutput(QStringLiteral("Image Lists Complete."));
        platform::DebugOutput(QStringLiteral("Starting File Handler."));
        platform::DebugOutput(QStringLiteral("Running Settings Migration Check."));
        platform::DebugOutput(QStringLiteral("Pre-launch complete, handing control to visible startup."));

        if (Globals()->objSettings->LogWindow())
            mdlStartup::AppendStartupLog(QStringLiteral("Log.txt"), QDateTime::currentDateTime(),
                                         Globals()->DebugChecked());
        window->ShowKeptPlacement();
        QCoreApplication::processEvents();
        window->setEnabled(true);
    } catch (...) {
        if (mdlError::ReportCurrentException(QStringLiteral("General:Main")) != mdlError::ResumeCaller)
            return 1;
    }
    return -1;
}

void ShutdownApplication()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != g_mainWindow)
            window->close();
    ReleaseGlobals();
}

} // namespace mdlMain
