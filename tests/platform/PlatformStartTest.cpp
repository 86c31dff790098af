// The start of a window program's platform held by PlatformStart, in a
// program of its own that fails its start as each case says: each failure
// before the first window ends the program with status 1 and the program's
// own sentence naming the display; a start that came up in time, a program
// with nothing held, and a crash once a window shows are left alone.

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

constexpr char kNeed[] = "Subject needs a display to test, and the display named by DISPLAY (:test)";

struct SubjectEnd {
    bool ended = false;
    bool signalled = false;
    int exitCode = -1;
    QByteArray standardError;
};

SubjectEnd RunSubject(const char* failure)
{
    QProcess subject;
    subject.start(QStringLiteral(QV_PLATFORM_START_SUBJECT), {QString::fromLatin1(failure)});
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
    } cases[] = {
        {"stall", " did not let the window platform start within 0.3 s.\n"},
        {"crash", " failed while the window platform started (signal 11).\n"},
        {"fatal", " cannot be used (the platform gave up).\n"},
        {"fatal after a warning", " cannot be used (could not connect to display :test).\n"},
        {"connection lost", " cannot be used (The Wayland connection broke. Did the Wayland compositor die?).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        const SubjectEnd end = RunSubject(c.failure);
        ASSERT_TRUE(end.ended);
        EXPECT_FALSE(end.signalled);
        EXPECT_EQ(end.exitCode, 1) << end.standardError.toStdString();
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
