// The start of a window program's platform held by PlatformStart, in a
// program of its own that fails its start as each case says: each failure
// before the first window is painted ends the program with status 1 (or the
// one the program chose) and the program's own sentence naming the display; a
// start whose first window was painted in time or comes later by the
// program's own choice, a program with nothing held, and a crash once a
// window shows are left alone.

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kNeed[] = "Subject needs a display to test, and the display named by DISPLAY (:test)";

struct SubjectEnd {
    bool ended = false;
    bool signalled = false;
    int exitCode = -1;
    QByteArray standardError;
};

SubjectEnd RunSubject(const char* failure, int failedStatus = 1)
{
    QProcess subject;
    subject.start(QStringLiteral(QV_PLATFORM_START_SUBJECT),
                  {QString::fromLatin1(failure), QString::number(failedStatus)});
    SubjectEnd end;
    end.ended = subject.waitForFinished(30000);
    if (!end.ended) {
        subject.kill();
        subject.waitForFinished();
    }
    end.signalled = subject.exitStatus() == QProcess::CrashExit;
    end.exitCode = subject.exitCode();
    end.standardError = subject.readAllStandardError();
    return end;
}

} // namespace

TEST(PlatformStartTest, AFailedStartEndsWithTheProgramsOwnSentence)
{
    const struct {
        const char* failure;
        QByteArray sentence;
        int status;
    } cases[] = {
        {"stall", " did not let the window platform start within 0.3 s.\n", 1},
        {"crash", " failed while the window platform started (signal 11).\n", 1},
        {"fatal", " cannot be used (the platform gave up).\n", 1},
        {"fatal after a warning", " cannot be used (could not connect to display :test).\n", 1},
        {"connection lost", " cannot be used (The Wayland connection broke. Did the Wayland compositor die?).\n", 1},
        {"no window", " did not let the program's first window show within 3 s.\n", 1},
        {"stall", " did not let the window platform start within 0.3 s.\n", 69},
        {"crash", " failed while the window platform started (signal 11).\n", 69},
        {"fatal", " cannot be used (the platform gave up).\n", 69},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failure) + ", status " + std::to_string(c.status));
        const SubjectEnd end = RunSubject(c.failure, c.status);
        ASSERT_TRUE(end.ended);
        EXPECT_FALSE(end.signalled);
        EXPECT_EQ(end.exitCode, c.status) << end.standardError.toStdString();
        EXPECT_TRUE(end.standardError.contains(kNeed + c.sentence)) << end.standardError.toStdString();
    }
}

TEST(PlatformStartTest, WhatFollowsAStartThatCameUpIsLeftAlone)
{
    const struct {
        const char* failure;
        bool ends;
    } cases[] = {
        {"started", true},
        {"window later", true},
        {"nothing held", true},
        {"crash after the first window", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        const SubjectEnd end = RunSubject(c.failure);
        ASSERT_TRUE(end.ended);
        EXPECT_FALSE(end.standardError.contains(kNeed)) << end.standardError.toStdString();
        if (c.ends)
            EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
        else
            EXPECT_TRUE(end.signalled || end.exitCode != 0) << "the crash is the program's own";
    }
}
