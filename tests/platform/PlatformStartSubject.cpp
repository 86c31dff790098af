// A program whose platform start fails as the check that starts it asks (its
// first argument), on a display named ":test" that the offscreen platform
// stands in for.

#include "platform/DisplayEnvironment.h"
#include "platform/PlatformStart.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace {
Q_LOGGING_CATEGORY(lcXcb, "qt.qpa.xcb")
constexpr std::chrono::milliseconds kBound{300};
} // namespace

int main(int argc, char** argv)
{
    const std::string failure = argc > 1 ? argv[1] : "";
    platform::DisplayOffer offer;
    offer.state = failure == "nothing held" ? platform::DisplayOffer::NoneNamed : platform::DisplayOffer::Reachable;
    offer.display = QStringLiteral("the display named by DISPLAY (:test)");
    platform::PlatformStart start(offer, QStringLiteral("Subject needs a display to test"), kBound);
    if (failure == "stall" || failure == "nothing held") {
        std::this_thread::sleep_for(kBound * 3);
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
    if (failure == "started") {
        std::this_thread::sleep_for(kBound * 3);
        return 0;
    }
    // A crash once the window shows is the program's own.
    QWidget window;
    QObject::connect(&start, &platform::PlatformStart::FirstWindowShown, [] { std::raise(SIGSEGV); });
    window.show();
    return QApplication::exec();
}
