// The account of work under way: nested work, what the user is told of it,
// how it is stopped and when the last of it has ended.

#include "mainwindow/BusyState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

TEST(BusyStateTest, NestedWorkIsNamedByTheOutermostStoppedInnermostFirstAndIdleOnceAtTheEnd)
{
    BusyState busy;
    QSignalSpy idle(&busy, &BusyState::Idle);
    QStringList stopped;
    EXPECT_FALSE(busy.Busy());
    EXPECT_TRUE(busy.Description().isEmpty());
    {
        const BusyState::Scope run(busy, BusyState::Work::Run, QStringLiteral("TCP/IP:127.0.0.1:9100"),
                                   [&] { stopped.append(QStringLiteral("run")); });
        {
            // A script hands a file over: the upload is work inside the run.
            const BusyState::Scope upload(busy, BusyState::Work::DirectUpload, QStringLiteral("TCP/IP:127.0.0.1:9100"),
                                          [&] { stopped.append(QStringLiteral("upload")); });
            EXPECT_EQ(busy.Description(), QStringLiteral("A job is running on TCP/IP:127.0.0.1:9100."));
            busy.StopAll();
            EXPECT_EQ(stopped, QStringList({QStringLiteral("upload"), QStringLiteral("run")}));
        }
        EXPECT_TRUE(busy.Busy()) << "the run goes on until it has unwound";
        EXPECT_EQ(idle.count(), 0);
    }
    EXPECT_FALSE(busy.Busy());
    EXPECT_EQ(idle.count(), 1);
}

// A stop may end its work at once, as a window closed by it does: the others are still asked.
TEST(BusyStateTest, AStopThatEndsItsWorkAtOnceLeavesTheOthersToBeStopped)
{
    BusyState busy;
    bool outerStopped = false;
    const BusyState::Scope outer(busy, BusyState::Work::Run, QStringLiteral("LPT1"), [&] { outerStopped = true; });
    std::unique_ptr<BusyState::Scope> inner;
    inner = std::make_unique<BusyState::Scope>(busy, BusyState::Work::Capture, QStringLiteral("LPT1"),
                                               [&] { inner.reset(); });
    busy.StopAll();
    EXPECT_EQ(inner, nullptr);
    EXPECT_TRUE(outerStopped);
    EXPECT_EQ(busy.Description(), QStringLiteral("A job is running on LPT1."));
}
