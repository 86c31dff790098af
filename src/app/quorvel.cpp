#include "app/CommandLineHelp.h"
#include "app/ProgramMain.h"
#include "core/ErrorReporter.h"
#include "core/StartupCommandLine.h"
#include "platform/DisplayEnvironment.h"
#include "platform/EventDepth.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char** argv)
{
    if (const auto answered = CommandLineHelp::Answer(CommandLineHelp::Program::Quorvel, argc, argv))
        return *answered;
    // Decided before the application object exists: Qt ends the program when
    // the display it looks for is missing or cannot be used, and waits for
    // ever on one that does not answer, whatever platform the environment
    // chose. A run from the command line needs none; the window does.
    const platform::DisplayOffer offer = platform::OfferedDisplay();
    const bool display = offer.state == platform::DisplayOffer::Reachable;
    if (!display) {
        QStringList given;
        for (int i = 1; i < argc; ++i)
            given.append(QString::fromLocal8Bit(argv[i]));
        if (!StartupCommandLine::Parse(given).Execute) {
            const QString missing = offer.state == platform::DisplayOffer::NoneNamed
                                        ? QStringLiteral("the environment names none (DISPLAY)")
                                        : offer.problem;
            std::fprintf(stderr,
                         "Quorvel needs a display to show its window, and %s. A script runs without one by "
                         "\"quorvel -EXE -FILE <file>\".\n",
                         qUtf8Printable(missing));
            return 1;
        }
        if (offer.state == platform::DisplayOffer::Unreachable)
            std::fprintf(stderr, "Quorvel: %s; the script runs without a display.\n", qUtf8Printable(offer.problem));
    }
    platform::PlatformArguments arguments(argc, argv, display ? offer.platform : QByteArrayLiteral("offscreen"));
    // The connection tells its owner's calls from others by how deep in event deliveries they come.
    platform::DepthCountingApplication<QApplication> application(arguments.Count(), arguments.Values());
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
