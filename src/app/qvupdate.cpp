#include "app/CommandLineHelp.h"
#include "core/ErrorReporter.h"
#include "core/SettingsFile.h"
#include "editor/frmMessageBox.h"
#include "platform/DisplayEnvironment.h"
#include "platform/InstanceMessenger.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxDialog.h"
#include "platform/PlatformStart.h"
#include "platform/SessionEnd.h"
#include "platform/SessionEndWindows.h"
#include "updater/SingleInstance.h"
#include "updater/UpdaterSettings.h"
#include "updater/frmUpdate.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    if (const auto answered = CommandLineHelp::Answer(CommandLineHelp::Program::QVUpdate, argc, argv))
        return *answered;
    // Before anything can fail: memory that runs out is recorded and ends the
    // updater with status 1, as in the other programs.
    ErrorReporter::TrapUncaughtFailures();
    // Without a display, or with one that does not answer or cannot be used,
    // the updater still fetches the list and says how that went; Qt would end
    // it for want of the display it looks for, or wait for ever on one that
    // does not answer. One that answers and then fails the toolkit's start
    // ends it with status 1 and the reason.
    const platform::DisplayOffer offer = platform::OfferedDisplay();
    const bool display = offer.state == platform::DisplayOffer::Reachable;
    if (offer.state == platform::DisplayOffer::Unreachable)
        std::fprintf(stderr, "QVUpdate: %s; the list is fetched without a window.\n", qUtf8Printable(offer.problem));
    platform::PlatformStart start(offer, QStringLiteral("QVUpdate needs a display to show its window"));
    platform::PlatformArguments arguments(argc, argv, display ? offer.platform : QByteArrayLiteral("offscreen"));
    QApplication application(arguments.Count(), arguments.Values());
    start.ApplicationMade();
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
    if (!instance.IsFirst()) {
        // The running one came forward for a user; a run without a window did
        // not do what it was started for.
        if (platform::HasDisplay())
            return 0;
        std::fputs("QVUpdate is already running for this user; this copy fetched nothing.\n", stderr);
        return 1;
    }

    QString settingsFile;
    try {
        settingsFile = mdlGeneral::SettingsFilePath();
    } catch (const std::exception&) {
        platform::MsgBox(QStringLiteral("Startup Error:Settings Load Failure."), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical, QStringLiteral("QVUpdate"));
        return 1;
    }
    UpdaterSettings settings(settingsFile);
    std::unique_ptr<platform::InstanceMessenger> messenger;
    if (!folder.isEmpty())
        messenger =
            std::make_unique<platform::InstanceMessenger>(platform::InstanceMessenger::ProcessIdentifier(), folder);
    frmUpdate window(settings, messenger.get());
    window.SetOnScreen(platform::HasDisplay());
    QObject::connect(&instance, &SingleInstance::Activate, &window, [&window] {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.raise();
        window.activateWindow();
    });
    QObject::connect(&window, &frmUpdate::Finished, &application, &QApplication::quit, Qt::QueuedConnection);
    // The end of the session closes the window as the user would, whatever
    // box is open (nobody may be there to answer it), and ends every loop
    // that runs, a message box's too.
    platform::SessionEnd sessionEnd;
    bool sessionEnded = false;
    QObject::connect(&sessionEnd, &platform::SessionEnd::EndRequested, &window, [&window, &sessionEnded] {
        sessionEnded = true;
        platform::CloseOpenQuestions();
        window.close();
        QCoreApplication::exit(0);
    });
    const bool loaded = window.Form_Load();
    if (window.StartFailed())
        return 1;
    // Nobody can choose a package without a display: once the list has come,
    // or failed to, nothing is left to do, and the status says which.
    if (!platform::HasDisplay()) {
        window.close();
        return loaded && window.ListLoaded() && !sessionEnded ? 0 : 1;
    }
    if (!loaded || sessionEnded)
        return 0;
    window.show();
    return QApplication::exec();
}
