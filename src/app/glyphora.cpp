#include "app/CommandLineHelp.h"
#include "fonteditor/ErrorHandler.h"
#include "fonteditor/FontDocument.h"
#include "fonteditor/FrmMain.h"
#include "fonteditor/GlyphoraProgram.h"
#include "fonteditor/frmSplash.h"
#include "platform/DisplayEnvironment.h"
#include "platform/PlatformStart.h"
#include "platform/SessionEnd.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (const auto answered = CommandLineHelp::Answer(CommandLineHelp::Program::Glyphora, argc, argv))
        return *answered;
    // Decided before the application object exists: Qt ends the program when
    // the display it looks for is missing or cannot be used, and waits for
    // ever on one that does not answer; the editor has nothing to do without one.
    const platform::DisplayOffer offer = platform::OfferedDisplay();
    const QString need = QStringLiteral("Glyphora needs a display to show its window");
    if (offer.state != platform::DisplayOffer::Reachable) {
        std::fprintf(stderr, "%s, and %s.\n", qUtf8Printable(need), qUtf8Printable(offer.Missing()));
        return 1;
    }
    // Before anything can fail: making the application and loading its icon
    // take memory too.
    GlyphoraError::TrapUncaughtFailures();
    platform::PlatformStart start(offer, need);
    platform::PlatformArguments arguments(argc, argv, offer.platform);
    QApplication application(arguments.Count(), arguments.Values());
    start.ApplicationMade();
    QApplication::setApplicationName(QStringLiteral("Glyphora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/glyphora.png")));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));
    GlyphoraProgram::InstallProgramServices();
    GlyphoraError::EnableErrorTrapping();

    frmSplash splash;
    splash.bolForceStayOpen = true;
    splash.ShowFading();
    splash.SetStatus(QStringLiteral("Initilizing Type Engine..."));
    QApplication::processEvents();

    FontDocument& font = DeclareModule::Font();
    font.SetName(QStringLiteral("Untitled"));
    font.SetAllCharSizes(32, 32);
    splash.SetStatus(QStringLiteral("Loading Forms..."));
    FrmMain window(font);
    // The end of the session keeps the unsaved font first, then closes the window as the user would.
    platform::SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &platform::SessionEnd::EndRequested, &window, &FrmMain::EndSession);
    window.WatchSessionEnd();
    window.showMaximized();
    splash.SetStatus(QString());
    splash.raise();
    splash.StartHangTimer();
    splash.bolForceStayOpen = false;
    // A font handed over by the desktop (a double click on the file) opens from
    // the event loop, as a font chosen later does: an end of the session while
    // the open asks its questions then ends the program as it would later.
    QTimer::singleShot(0, &window, [&window, named = QApplication::arguments().mid(1)] {
        if (!named.isEmpty())
            window.OpenNamedFile(named.first());
        // Nobody is asked once the session has closed the window.
        if (window.isVisible())
            window.OfferRecoveredFont();
    });
    return QApplication::exec();
}
