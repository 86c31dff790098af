#include "app/CommandLineHelp.h"
#include "app/ProgramMain.h"
#include "app/RunFailureProgram.h"
#include "app/RunProgressProgram.h"
#include "app/ScriptQuestionProgram.h"
#include "core/ErrorReporter.h"
#include "core/StartupCommandLine.h"
#include "platform/DisplayEnvironment.h"
#include "platform/EventDepth.h"
#include "platform/PlatformStart.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char** argv)
{
    if (const auto answered = CommandLineHelp::Answer(CommandLineHelp::Program::Quorvel, argc, argv))
        return *answered;
    if (ScriptQuestionProgram::Called(argc, argv))
        return ScriptQuestionProgram::Main(argc, argv);
    if (RunProgressProgram::Called(argc, argv))
        return RunProgressProgram::Main(argc, argv);
    if (RunFailureProgram::Called(argc, argv))
        return RunFailureProgram::Main(argc, argv);
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given.append(QString::fromLocal8Bit(argv[i]));
    // A run from the command line never touches the display, whatever the
    // environment names and whatever its server does: the job runs on the
    // platform that draws nowhere, and only the script's own questions show,
    // each from a program of its own. The window needs the display, decided
    // before the application object exists: Qt ends the program when the
    // display it looks for is missing or cannot be used, and waits for ever
    // on one that does not answer.
    const bool execute = StartupCommandLine::Parse(given).Execute;
    platform::DisplayOffer offer;
    if (!execute) {
        offer = platform::OfferedDisplay();
        if (offer.state != platform::DisplayOffer::Reachable) {
            std::fprintf(stderr,
                         "Quorvel needs a display to show its window, and %s. A script runs without one by "
                         "\"quorvel -EXE -FILE <file>\".\n",
                         qUtf8Printable(offer.Missing()));
            return 1;
        }
    }
    platform::PlatformStart start(offer, QStringLiteral("Quorvel needs a display to show its window"));
    platform::PlatformArguments arguments(argc, argv, execute ? QByteArrayLiteral("offscreen") : offer.platform);
    // The connection tells its owner's calls from others by how deep in event deliveries they come.
    platform::DepthCountingApplication<QApplication> application(arguments.Count(), arguments.Values());
    start.ApplicationMade();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));
    ErrorReporter::TrapUncaughtFailures();
    // The registry and its settings outlive no window: the last one closing ends the run.
    const int early = ProgramMain::Main(application, QApplication::arguments().mid(1));
    if (early >= 0)
        return early;
    return QApplication::exec();
}
