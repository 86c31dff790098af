#include "platform/SessionEnd.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::SessionEnd;
using testing::HasSubstr;
using testing::IsEmpty;

// Bounds short enough for a check, yet far longer than a few signals take.
constexpr std::chrono::milliseconds kUnread{300};
constexpr std::chrono::milliseconds kKeep{1500};

struct ChildEnd {
    // As a shell tells it: 128 and the signal that ended the child, or the
    // status it ended with by itself (0 once the work is done).
    int status = -1;
    std::string standardError;
};

// Runs the work in a child whose event loop never runs.
ChildEnd EndOfAChildThatNeverReads(const std::function<void()>& work)
{
    int errors[2];
    if (::pipe(errors) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on: the child has one thread.
        ::dup2(errors[1], STDERR_FILENO);
        ::close(errors[0]);
        ::close(errors[1]);
        work();
        ::_exit(0);
    }
    ::close(errors[1]);
    ChildEnd end;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(errors[0], buffer, sizeof buffer)) > 0;)
        end.standardError.append(buffer, size_t(got));
    ::close(errors[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child)
        end.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return end;
}

void Raise(int signal, int times)
{
    for (int i = 0; i < times; ++i)
        ::raise(signal);
}

// The handler's write may cut a sleep short: it sleeps on.
void Sleep(std::chrono::milliseconds time)
{
    timespec left{time_t(time.count() / 1000), long(time.count() % 1000) * 1'000'000};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace

// Signals go to the event loop, which closes the program in its order. A loop
// merely busy reads them later, however many came quickly; only a signal that
// comes once an earlier one has waited unread for the bound ends the program,
// as the signal does without a handler, and says why.
TEST(SessionEndTest, SignalsReachTheEventLoopAndOneLeftUnreadPastTheBoundEndsTheProgram)
{
    {
        const SessionEnd sessionEnd(nullptr, kUnread, kKeep);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(signal);
            const ChildEnd burst = EndOfAChildThatNeverReads([signal] { Raise(signal, 20); });
            EXPECT_EQ(burst.status, 0) << "a quick burst leaves the program to its loop";
            EXPECT_THAT(burst.standardError, IsEmpty());
            const ChildEnd stuck = EndOfAChildThatNeverReads([signal] {
                Raise(signal, 1);
                Sleep(2 * kUnread);
                Raise(signal, 1);
            });
            EXPECT_EQ(stuck.status, 128 + signal);
            EXPECT_THAT(stuck.standardError, HasSubstr("an end signal has waited 0.3 seconds unread"));
        }
    }

    // Read in time, any number of signals only ask.
    SessionEnd sessionEnd(nullptr, kUnread, kKeep);
    QList<int> requested;
    QObject::connect(&sessionEnd, &SessionEnd::EndRequested, [&](int signal) { requested << signal; });
    for (int round = 0; round < 4; ++round) {
        ::raise(SIGTERM);
        const QDeadlineTimer deadline(10000);
        while (requested.size() <= round && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Sleep(2 * kUnread);
    }
    EXPECT_EQ(requested, QList<int>({SIGTERM, SIGTERM, SIGTERM, SIGTERM}));
}

// The program's own end after a signal asked for it (its windows and objects
// going, this one among them) is part of that end: a signal meanwhile does not
// end it with the signal's status, while a program stuck on its way out still
// ends past the bound. A program that never read an end signal gets the
// default actions back.
TEST(SessionEndTest, OnceAnEndIsReadSignalsStayCaughtUntilTheProgramExits)
{
    {
        SessionEnd sessionEnd(nullptr, kUnread, kKeep);
        bool requested = false;
        QObject::connect(&sessionEnd, &SessionEnd::EndRequested, [&requested] { requested = true; });
        ::raise(SIGTERM);
        const QDeadlineTimer deadline(10000);
        while (!requested && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(requested);
    }
    EXPECT_EQ(EndOfAChildThatNeverReads([] { Raise(SIGTERM, 20); }).status, 0);
    const ChildEnd stuck = EndOfAChildThatNeverReads([] {
        Raise(SIGTERM, 1);
        Sleep(2 * kUnread);
        Raise(SIGTERM, 1);
    });
    EXPECT_EQ(stuck.status, 128 + SIGTERM);
    EXPECT_THAT(stuck.standardError, HasSubstr("an end signal has waited 0.3 seconds unread"));

    {
        const SessionEnd unread(nullptr, kUnread, kKeep);
    }
    EXPECT_EQ(EndOfAChildThatNeverReads([] { ::raise(SIGTERM); }).status, 128 + SIGTERM);
}

// While the unsaved work is kept no signal ends the program with its copies
// half written, and the loop gets its whole bound anew once they are kept. A
// keep that outlasts its own bound (a disk that stopped answering) holds the
// end back no longer, and the end says the copy may be incomplete.
TEST(SessionEndTest, AKeepHoldsTheEndBackForItsBoundOnly)
{
    const SessionEnd sessionEnd(nullptr, kUnread, kKeep);
    const auto signalLeftUnread = [](std::chrono::milliseconds waited) {
        Raise(SIGTERM, 1);
        Sleep(waited);
        Raise(SIGTERM, 1);
    };
    const struct {
        const char* what;
        std::function<void()> work;
        int status;
        const char* told;
    } cases[] = {
        {"signals unread past the loop's bound while the keep runs",
         [&] {
             const SessionEnd::KeepingWork keeping;
             signalLeftUnread(2 * kUnread);
         },
         0, nullptr},
        {"the same while an outer keep runs on after an inner one",
         [&] {
             const SessionEnd::KeepingWork outer;
             {
                 const SessionEnd::KeepingWork inner;
             }
             signalLeftUnread(2 * kUnread);
         },
         0, nullptr},
        {"a signal right after a keep that outlasted the loop's bound",
         [&] {
             {
                 const SessionEnd::KeepingWork keeping;
                 signalLeftUnread(2 * kUnread);
             }
             Raise(SIGTERM, 1);
         },
         0, nullptr},
        {"a signal the loop's bound after the keep ended",
         [&] {
             {
                 const SessionEnd::KeepingWork keeping;
                 Raise(SIGTERM, 1);
             }
             Sleep(2 * kUnread);
             Raise(SIGTERM, 1);
         },
         128 + SIGTERM, "an end signal has waited"},
        {"a signal once the keep has outlasted its own bound",
         [&] {
             const SessionEnd::KeepingWork keeping;
             signalLeftUnread(kKeep + kUnread);
         },
         128 + SIGTERM, "the unsaved work could not be kept within 1.5 seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildEnd end = EndOfAChildThatNeverReads(c.work);
        EXPECT_EQ(end.status, c.status);
        if (c.told)
            EXPECT_THAT(end.standardError, HasSubstr(c.told));
        else
            EXPECT_THAT(end.standardError, IsEmpty());
    }
}

// The handler may interrupt code between a failed call and its look at errno.
TEST(SessionEndTest, TheHandlerLeavesErrnoAsItWas)
{
    const SessionEnd sessionEnd;
    constexpr int kChanged = 1;
    EXPECT_EQ(EndOfAChildThatNeverReads([] {
                  // Without its descriptors the handler's own write fails and sets errno.
                  for (int descriptor = STDERR_FILENO + 1; descriptor < 1024; ++descriptor)
                      ::close(descriptor);
                  errno = EDOM;
                  ::raise(SIGTERM);
                  if (errno != EDOM)
                      ::_exit(kChanged);
              }).status,
              0);
}
