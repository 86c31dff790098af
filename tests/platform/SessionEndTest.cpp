#include "platform/SessionEnd.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the work in a child whose event loop never runs and answers how the
// child ended, as a shell tells it: 128 and the signal that ended it, or the
// status it ended with by itself (0 once the work is done).
int EndOfAChildThatNeverReads(const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on: the child has one thread.
        work();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

void Raise(int signal, int times)
{
    for (int i = 0; i < times; ++i)
        ::raise(signal);
}

} // namespace

// Signals go to the event loop, which closes the program in its order; a
// program whose loop is held up still ends at the third unread signal.
TEST(SessionEndTest, SignalsReachTheEventLoopAndAHeldUpLoopEndsAtTheThird)
{
    {
        const platform::SessionEnd sessionEnd;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(signal);
            EXPECT_EQ(EndOfAChildThatNeverReads([signal] { Raise(signal, 2); }), 0)
                << "two unread signals leave the program to its loop";
            EXPECT_EQ(EndOfAChildThatNeverReads([signal] { Raise(signal, 3); }), 128 + signal);
        }
    }

    // Read in time, any number of signals only ask.
    platform::SessionEnd sessionEnd;
    QList<int> requested;
    QObject::connect(&sessionEnd, &platform::SessionEnd::EndRequested, [&](int signal) { requested << signal; });
    for (int round = 0; round < 4; ++round) {
        ::raise(SIGTERM);
        const QDeadlineTimer deadline(10000);
        while (requested.size() <= round && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(requested, QList<int>({SIGTERM, SIGTERM, SIGTERM, SIGTERM}));
}

// A burst while the unsaved work is kept does not end the program with its
// copies half written; once they are kept, the count starts anew.
TEST(SessionEndTest, SignalsWhileTheWorkIsKeptDoNotCountTowardsTheForcedEnd)
{
    const platform::SessionEnd sessionEnd;
    const auto burstWhileKeeping = [] {
        const platform::SessionEnd::KeepingWork keeping;
        Raise(SIGTERM, 20);
    };
    EXPECT_EQ(EndOfAChildThatNeverReads([&] {
                  burstWhileKeeping();
                  Raise(SIGTERM, 2);
              }),
              0);
    EXPECT_EQ(EndOfAChildThatNeverReads([&] {
                  burstWhileKeeping();
                  Raise(SIGTERM, 3);
              }),
              128 + SIGTERM);
}

// The handler may interrupt code between a failed call and its look at errno.
TEST(SessionEndTest, TheHandlerLeavesErrnoAsItWas)
{
    const platform::SessionEnd sessionEnd;
    constexpr int kChanged = 1;
    EXPECT_EQ(EndOfAChildThatNeverReads([] {
                  // Without its descriptors the handler's own write fails and sets errno.
                  for (int descriptor = STDERR_FILENO + 1; descriptor < 1024; ++descriptor)
                      ::close(descriptor);
                  errno = EDOM;
                  ::raise(SIGTERM);
                  if (errno != EDOM)
                      ::_exit(kChanged);
              }),
              0);
}
