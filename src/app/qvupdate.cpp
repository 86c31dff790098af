#include "app/CommandLineHelp.h"
#include "core/SettingsFile.h"
#include "editor/frmMessageBox.h"
#include "platform/DisplayEnvironment.h"
#include "platform/InstanceMessenger.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxDialog.h"
#include "platform/SessionEnd.h"
#include "updater/SingleInstance.h"
#include "updater/UpdaterSettings.h"
#include "updater/frmUpdate.h"

#include <QApplication>
#include <QIcon>

#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    if (const auto answered = CommandLineHelp::Answer(CommandLineHelp::Program::QVUpdate, argc, argv))
        return *answered;
    // Without a display the updater still fetches the list and says how that
    // went; Qt would end it for want of the display it looks for.
    const bool display = platform::EnvironmentOffersDisplay();
    platform::OffscreenArguments offscreen(argc, argv);
    QApplication application(display ? argc : offscreen.Count(), display ? argv : offscreen.Values());
    QApplication::setApplicationName(QStringLiteral("QVUpdate"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/qvupdate.png")));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::SetProgramTitle(QStringLiteral("QVUpdate"));
    // Without a display nobody can answer a window: each question goes to
    // standard error and takes its cautious answer, so no run waits for ever.
    if (platform::HasDisplay() && !platform::HasMessageBoxHandler())
        frmMessageBox::Install();

    const QString folder = platform::InstanceMessenger::DefaultFolder();
    SingleInstance instance(folder);
    if (!instance.IsFirst())
        return 0;

    QString settingsFile;
    try {
        settingsFile = mdlGeneral::SettingsFilePath();
    } catch (const std::exception&) {
        platform::MsgBox(QStringLiteral("Startup Error:Settings Load Failure."), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical, QStringLiteral("Quorvel Update"));
        return 1;
    }
    UpdaterSettings settings(settingsFile);
    std::unique_ptr<platform::InstanceMessenger> messenger;
    if (!folder.isEmpty())
        messenger =
            std::make_unique<platform::InstanceMessenger>(platform::InstanceMessenger::ProcessIdentifier(), folder);
    frmUpdate window(settings, messenger.get());
    QObject::connect(&instance, &SingleInstance::Activate, &window, [&window] {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.raise();
        window.activateWindow();
    });
    QObject::connect(&window, &frmUpdate::Finished, &application, &QApplication::quit, Qt::QueuedConnection);
    // The end of the session closes the window as the user would.
    platform::SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &platform::SessionEnd::EndRequested, &window, &QWidget::close);
    const bool loaded = window.Form_Load();
    // Nobody can choose a package without a display: once the list has come,
    // or failed to, nothing is left to do, and the status says which.
    if (!platform::HasDisplay()) {
        window.close();
        return loaded && window.ListLoaded() ? 0 : 1;
    }
    if (!loaded)
        return 0;
    window.show();
    return QApplication::exec();
}
