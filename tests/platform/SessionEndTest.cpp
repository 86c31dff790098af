#include "platform/SessionEnd.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Raises the signal that often in a child whose event loop never runs and
// answers how the child ended: the signal that ended it, or 0 when it lived
// on to end by itself.
int EndOfAChildThatNeverReads(int signal, int times)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on: the child has one thread.
        for (int i = 0; i < times; ++i)
            ::raise(signal);
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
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
            EXPECT_EQ(EndOfAChildThatNeverReads(signal, 2), 0) << "two unread signals leave the program to its loop";
            EXPECT_EQ(EndOfAChildThatNeverReads(signal, 3), signal);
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
