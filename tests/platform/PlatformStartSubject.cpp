// A program whose platform start fails as the check that starts it asks (its
// first argument; the second, when given, is the status a failed start ends
// it with), on a display named ":test" that the offscreen platform stands in
// for.

#include "platform/DisplayEnvironment.h"
#include "platform/PlatformStart.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
Q_LOGGING_CATEGORY(lcXcb, "qt.qpa.xcb")
// A stall is told after a short bound; a start that comes up gets one that a
// loaded machine's sanitized start keeps within.
constexpr std::chrono::milliseconds kStallBound{300};
constexpr std::chrono::milliseconds kStartBound{3000};
} // namespace

int main(int argc, char** argv)
{
    const std::string failure = argc > 1 ? argv[1] : "";
    platform::DisplayOffer offer;
    offer.state = failure == "nothing held" ? platform::DisplayOffer::NoneNamed : platform::DisplayOffer::Reachable;
    offer.display = QStringLiteral("the display named by DISPLAY (:test)");
    const std::chrono::milliseconds bound = failure == "stall" ? kStallBound : kStartBound;
    const int failedStatus = argc > 2 ? std::atoi(argv[2]) : 1;
    platform::PlatformStart start(offer, QStringLiteral("Subject needs a display to test"), bound, failedStatus);
    // Longer than the bound: a watchdog still running would end the subject meanwhile.
    const auto pastTheBound = bound + std::chrono::seconds(1);
    if (failure == "stall" || failure == "nothing held") {
        std::this_thread::sleep_for(pastTheBound);
        return 0;
    }
    if (failure == "crash")
        std::raise(SIGSEGV);
    if (failure == "fatal")
        qFatal("the platform gave up");
    if (failure == "fatal after a warning") {
        qCWarning(lcXcb, "could not connect to display :test");
        qWarning("a warning of no platform");
        qFatal("no Qt platform plugin could be initialized");
    }
    if (failure == "connection lost")
        qWarning("The Wayland connection broke. Did the Wayland compositor die?");
    platform::PlatformArguments arguments(argc, argv, "offscreen");
    QApplication application(arguments.Count(), arguments.Values());
    start.ApplicationMade();
    // A platform that came up and no window painted within the bound, unless
    // the program said that its window comes later.
    if (failure == "window later")
        start.FirstWindowLater();
    if (failure == "no window" || failure == "window later") {
        std::this_thread::sleep_for(pastTheBound);
        return 0;
    }
    QWidget window;
    QObject::connect(&start, &platform::PlatformStart::FirstWindowShown, [&failure, pastTheBound] {
        // A crash once the window shows is the program's own.
        if (failure == "crash after the first window")
            std::raise(SIGSEGV);
        std::this_thread::sleep_for(pastTheBound);
        QCoreApplication::exit(0);
    });
    window.show();
    return QApplication::exec();
}
