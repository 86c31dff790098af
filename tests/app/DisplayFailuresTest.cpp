// The real programs on displays that fail as real ones do: servers that never
// answer, answer in part, answer the probe and then fail the toolkit (no
// screens, a setup too short, a stall on the next connection, silence, no
// globals, an event no client reads), and platform names Qt does not know. A
// run from the command line sends its whole job whatever the display does;
// each window program ends with status 1 and says which display it could not
// use; none aborts, crashes or waits without end.

#include "CommandLineRun.h"
#include "support/NeedsXServer.h"
#include "support/PrivateXServer.h"
#include "support/StandInDisplays.h"

#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qvtest::RunResult;
using qvtest::StandInCompositor;
using qvtest::StandInXServer;

// Far beyond what any program here needs: one still running then waits without end.
constexpr qint64 kPatienceMs = 30000;

class DisplayFailuresTest : public qvtest::CommandLineRunTest {
protected:
    // Runs the program to its end, or kills it once it has overstayed the patience.
    RunResult RunPatiently(const QString& binary, const QStringList& arguments)
    {
        if (rewind)
            rewind();
        QElapsedTimer clock;
        clock.start();
        RunResult run = RunProgram(binary, arguments, [&clock](QProcess& program) {
            if (clock.hasExpired(kPatienceMs))
                program.kill();
        });
        if (clock.hasExpired(kPatienceMs))
            run.standardError += "\n(killed after " + QByteArray::number(kPatienceMs / 1000) + " s)";
        return run;
    }

    // On the display the environment names now: a command-line run sends its
    // whole job, and mentions named only when it says so at its start
    // (runSaysIt); a run whose script asks questions takes their cautious
    // answers and names the display once, whatever the number of questions;
    // each window program ends with status 1 and names it. None ends by a
    // signal.
    void ExpectNoProgramHeldBy(const QByteArray& named, bool runSaysIt = false)
    {
        UseTransmitPort(PrinterPort());
        const QStringList execute = {QStringLiteral("-EXE"), QStringLiteral("-FILE")};
        const QString job = WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("hello<CR><LF>"));
        const RunResult run = RunPatiently(QStringLiteral(QUORVEL_BINARY), execute + QStringList{job});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_EQ(run.received, QByteArray("hello\r\n"));
        EXPECT_EQ(run.standardError.count(named), runSaysIt ? 1 : 0) << run.standardError.toStdString();

        const QString question = QStringLiteral("<SADD \"\" (MSGBOX \"Go on?\" 4 \"Job question\")>");
        const QString asking =
            WriteCollection(QStringLiteral("asking.qvc"), QStringLiteral("Hello") + question.repeated(3) + "World");
        const RunResult asked = RunPatiently(QStringLiteral(QUORVEL_BINARY), execute + QStringList{asking});
        EXPECT_EQ(asked.exitCode, 0) << asked.standardError.toStdString();
        EXPECT_EQ(asked.received, QByteArray("Hello\x07\x07\x07World")) << "the cautious answer: No";
        EXPECT_EQ(asked.standardError.count("Job question: Go on?"), 3) << asked.standardError.toStdString();
        EXPECT_EQ(asked.standardError.count(named), 1) << asked.standardError.toStdString();

        const struct {
            const char* program;
            QString binary;
        } windows[] = {{"quorvel", QStringLiteral(QUORVEL_BINARY)},
                       {"glyphora", QStringLiteral(GLYPHORA_BINARY)},
                       {"qvupdate", QStringLiteral(QVUPDATE_BINARY)}};
        for (const auto& window : windows) {
            SCOPED_TRACE(window.program);
            const RunResult start = RunPatiently(window.binary, {});
            EXPECT_EQ(start.exitCode, 1) << start.standardError.toStdString();
            EXPECT_TRUE(start.standardError.contains(named)) << start.standardError.toStdString();
        }
    }

    // Runs the check with a relay to a private X server that stalls as said;
    // the check is given the display that names the relay.
    void OnStallingXServer(qvtest::StallingXRelay::When when, const std::function<void(const QByteArray&)>& check)
    {
        if (const std::string why = qvtest::MissingXPrograms(); !why.empty())
            return qvtest::WithoutXServer(why);
        const qvtest::PrivateXServer server;
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
        const qvtest::StallingXRelay stalling(std::stoi(server.Display().substr(1)), when);
        ASSERT_FALSE(stalling.Display().empty()) << "no X display number between 50 and 99 is free on loopback";
        check(QByteArray::fromStdString(stalling.Display()));
    }

    // Called before each program starts: a stand-in server that answers the
    // probe and fails what comes next does so for every program alike.
    std::function<void()> rewind;
};

} // namespace

// A display server that takes the connection and never answers (hung, or
// stopped), and a compositor's socket that does the same, whether Qt chooses
// the platform or the user does.
TEST_F(DisplayFailuresTest, ADisplayThatNeverAnswersHoldsNoProgram)
{
    // An X server listens on 6000 plus its display number; this one queues the
    // connections and never serves them.
    QTcpServer silentServer;
    int number = 50;
    while (number < 100 && !silentServer.listen(QHostAddress::LocalHost, quint16(6000 + number)))
        ++number;
    ASSERT_TRUE(silentServer.isListening()) << "no X display number between 50 and 99 is free on loopback";
    QLocalServer silentCompositor;
    ASSERT_TRUE(silentCompositor.listen(home.filePath(QStringLiteral("runtime/wayland-silent"))));
    const QByteArray x11 = "127.0.0.1:" + QByteArray::number(number);

    for (const char* platform : {static_cast<const char*>(nullptr), "xcb"}) {
        SCOPED_TRACE(platform ? platform : "Qt's own choice");
        NameOnly("DISPLAY", x11, platform);
        ExpectNoProgramHeldBy("the display named by DISPLAY (" + x11 + ") did not answer within 2 s");
    }
    for (const char* platform : {static_cast<const char*>(nullptr), "wayland"}) {
        SCOPED_TRACE(platform ? platform : "Qt's own choice");
        NameOnly("WAYLAND_DISPLAY", "wayland-silent", platform);
        ExpectNoProgramHeldBy("the display named by WAYLAND_DISPLAY (wayland-silent) did not answer within 2 s");
    }
}

// A display named where no server listens.
TEST_F(DisplayFailuresTest, ADisplayWithoutAServerHoldsNoProgram)
{
    int unused = 97;
    while (qvtest::DisplayAnswers(unused))
        ++unused;
    const QByteArray x11 = ":" + QByteArray::number(unused);
    NameOnly("DISPLAY", x11);
    ExpectNoProgramHeldBy("the display named by DISPLAY (" + x11 + ") cannot be reached");
}

// An X server that passes the connection setup and then answers nothing, and
// a compositor's socket that answers bytes of another protocol: the start of
// a connection is no proof of a display that works.
TEST_F(DisplayFailuresTest, ADisplayThatAnswersOnlyInPartHoldsNoProgram)
{
    const QString compositorPath = home.filePath(QStringLiteral("runtime/wayland-garbage"));
    const StandInCompositor garbage(compositorPath.toStdString(), StandInCompositor::Answer::Garbage);
    ASSERT_TRUE(garbage.Listening());
    for (const char* platform : {static_cast<const char*>(nullptr), "wayland"}) {
        SCOPED_TRACE(platform ? platform : "Qt's own choice");
        NameOnly("WAYLAND_DISPLAY", "wayland-garbage", platform);
        ExpectNoProgramHeldBy("the display named by WAYLAND_DISPLAY (wayland-garbage) cannot be reached");
    }

    OnStallingXServer(qvtest::StallingXRelay::When::AfterSetup, [this](const QByteArray& x11) {
        for (const char* platform : {static_cast<const char*>(nullptr), "xcb"}) {
            SCOPED_TRACE(platform ? platform : "Qt's own choice");
            NameOnly("DISPLAY", x11, platform);
            ExpectNoProgramHeldBy("the display named by DISPLAY (" + x11 + ") did not answer within 2 s");
        }
    });
}

// A compositor that answers, for a toolkit without the plugin that speaks to
// it (the package does not pull it in), whether Qt chooses the platform or
// the user does.
TEST_F(DisplayFailuresTest, ACompositorWithoutItsPlatformPluginAbortsNoProgram)
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    if (!platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
        GTEST_SKIP() << "the Wayland platform plugin is installed here";
    const QString compositorPath = home.filePath(QStringLiteral("runtime/wayland-answering"));
    const StandInCompositor compositor(compositorPath.toStdString(), StandInCompositor::Answer::RoundTrip);
    ASSERT_TRUE(compositor.Listening());

    for (const char* platform : {static_cast<const char*>(nullptr), "wayland"}) {
        SCOPED_TRACE(platform ? platform : "Qt's own choice");
        NameOnly("WAYLAND_DISPLAY", "wayland-answering", platform);
        ExpectNoProgramHeldBy(
            "no platform plugin is installed for the display named by WAYLAND_DISPLAY (wayland-answering)");
    }
}

// X servers that pass the probe and then fail the toolkit's own connection:
// the probe cannot see what a server does next, so the run never depends on
// the display, and the window programs hold their platform's start.
TEST_F(DisplayFailuresTest, AnXServerThatPassesTheProbeAndFailsTheToolkitHoldsNoProgram)
{
    using Answer = StandInXServer::Answer;
    const struct {
        const char* what;
        std::vector<Answer> answers;
    } cases[] = {
        {"a setup without screens, every request answered", {Answer::Screenless}},
        {"a setup answer of 4 bytes, every request answered", {Answer::ShortSetup}},
        {"the probe's connection answered, the next one stalled", {Answer::Screenless, Answer::Nothing}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandInXServer server(c.answers);
        ASSERT_FALSE(server.Display().empty()) << "no X display number between 50 and 99 is free on loopback";
        rewind = [&server] { server.Rewind(); };
        const QByteArray display = QByteArray::fromStdString(server.Display());
        NameOnly("DISPLAY", display);
        ExpectNoProgramHeldBy("the display named by DISPLAY (" + display + ")");
        rewind = {};
    }
}

// An X server that stalls once the toolkit's connection works, when the
// program maps its first window: the program's start is held until that
// window is painted.
TEST_F(DisplayFailuresTest, AnXServerThatStallsBeforeTheFirstWindowHoldsNoProgram)
{
    OnStallingXServer(qvtest::StallingXRelay::When::AtFirstMap, [this](const QByteArray& x11) {
        NameOnly("DISPLAY", x11);
        ExpectNoProgramHeldBy("the display named by DISPLAY (" + x11 +
                              ") did not let the program's first window show within 10 s");
    });
}

// Compositors that pass the probe and then fail the toolkit.
TEST_F(DisplayFailuresTest, ACompositorThatPassesTheProbeAndFailsTheToolkitHoldsNoProgram)
{
    using Answer = StandInCompositor::Answer;
    const struct {
        const char* what;
        const char* name;
        std::vector<Answer> answers;
    } cases[] = {
        {"silent after the probe's round trip", "wayland-silent-after", {Answer::RoundTrip, Answer::Nothing}},
        {"every round trip answered, no globals offered", "wayland-empty", {Answer::EverySync}},
        {"a malformed event after the probe's round trip", "wayland-malformed", {Answer::RoundTrip, Answer::Malformed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandInCompositor compositor(home.filePath(QStringLiteral("runtime/") + QLatin1String(c.name)).toStdString(),
                                     c.answers);
        ASSERT_TRUE(compositor.Listening());
        rewind = [&compositor] { compositor.Rewind(); };
        NameOnly("WAYLAND_DISPLAY", c.name);
        ExpectNoProgramHeldBy(QByteArray("the display named by WAYLAND_DISPLAY (") + c.name + ")");
        rewind = {};
    }
}

// A platform name Qt does not know is no display: the run says so in one line
// and goes on without one, whether a display is named or not, and the window
// programs say why they cannot start.
TEST_F(DisplayFailuresTest, AnUnknownPlatformNameIsNoDisplay)
{
    const StandInXServer server({StandInXServer::Answer::Screenless});
    ASSERT_FALSE(server.Display().empty()) << "no X display number between 50 and 99 is free on loopback";
    for (const char* variable : {static_cast<const char*>(nullptr), "DISPLAY"}) {
        SCOPED_TRACE(variable ? "with DISPLAY named" : "without a display named");
        NameOnly(variable, QByteArray::fromStdString(server.Display()), "garbage");
        ExpectNoProgramHeldBy("no platform plugin named garbage is installed (QT_QPA_PLATFORM)", true);
    }
}
