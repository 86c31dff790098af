// The display probe against stand-in servers that fail as real ones do: a
// server that passes only for one that completes a round trip within the
// bound, whatever it does before.

#include "platform/DisplayProbes.h"
#include "support/NeedsXServer.h"
#include "support/PrivateXServer.h"
#include "support/StandInDisplays.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::DisplayReply;
using qvtest::StandInCompositor;

// Long enough for a loaded machine, short enough that a silent server costs little.
constexpr int kBoundMs = 1000;

const char* Named(DisplayReply reply)
{
    switch (reply) {
    case DisplayReply::Answered:
        return "answered";
    case DisplayReply::Refused:
        return "refused";
    case DisplayReply::Silent:
        return "silent";
    }
    return "?";
}

} // namespace

// Only the done event of the callback the probe made counts; other events
// before it are skipped, bytes of another protocol refuse at once, and
// silence ends with the bound.
TEST(DisplayProbesTest, ACompositorPassesOnlyWithTheDoneOfItsRoundTrip)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* what;
        StandInCompositor::Answer answer;
        DisplayReply reply;
    } cases[] = {
        {"round trip", StandInCompositor::Answer::RoundTrip, DisplayReply::Answered},
        {"garbage", StandInCompositor::Answer::Garbage, DisplayReply::Refused},
        {"nothing", StandInCompositor::Answer::Nothing, DisplayReply::Silent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.filePath(QString::fromLatin1(c.what)).toStdString();
        const StandInCompositor compositor(path, c.answer);
        ASSERT_TRUE(compositor.Listening());
        QElapsedTimer clock;
        clock.start();
        const DisplayReply reply = platform::CompositorReply(QByteArray::fromStdString(path), QDeadlineTimer(kBoundMs));
        EXPECT_STREQ(Named(reply), Named(c.reply));
        EXPECT_LT(clock.elapsed(), kBoundMs + 500) << "the probe keeps its bound";
    }
    EXPECT_EQ(platform::CompositorReply(folder.filePath(QStringLiteral("none")).toUtf8(), QDeadlineTimer(kBoundMs)),
              DisplayReply::Refused);
}

// An X server passes only when it answers a request after the connection
// setup: one that passes the setup and then stalls is silent.
TEST(DisplayProbesTest, AnXServerPassesOnlyWhenItAnswersARequest)
{
    if (const std::string why = qvtest::MissingXPrograms(); !why.empty())
        return qvtest::WithoutXServer(why);
    const qvtest::PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    const qvtest::StallingXRelay stalling(std::stoi(server.Display().substr(1)),
                                          qvtest::StallingXRelay::When::AfterSetup);
    ASSERT_FALSE(stalling.Display().empty()) << "no X display number between 50 and 99 is free on loopback";
    int unused = 97;
    while (qvtest::DisplayAnswers(unused))
        ++unused;
    const struct {
        const char* what;
        std::string display;
        DisplayReply reply;
    } cases[] = {
        {"a working server", server.Display(), DisplayReply::Answered},
        {"a server that stalls after the setup", stalling.Display(), DisplayReply::Silent},
        {"no server", ":" + std::to_string(unused), DisplayReply::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        clock.start();
        const platform::XServerProbe probe(QByteArray::fromStdString(c.display));
        EXPECT_STREQ(Named(probe.Reply(QDeadlineTimer(kBoundMs))), Named(c.reply));
        EXPECT_LT(clock.elapsed(), kBoundMs + 500) << "the probe keeps its bound";
    }
}
