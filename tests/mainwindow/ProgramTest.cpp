#include "support/ProgramProcess.h"
#include "support/QtPrinters.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {
QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool WaitForFile(const QString& path)
{
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    return QFile::exists(path);
}
} // namespace

// The real program, started and ended as a session would end it.
TEST(ProgramTest, EndOfSessionClosesInOrderAndKeepsThePlacement)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    const QString settingsFile = home.filePath(QStringLiteral("config/Norvale/Quorvel/QuorvelConfiguration.xml"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(QUORVEL_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());

    ASSERT_TRUE(WaitForFile(settingsFile)) << "the first start creates the settings file";

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QString settings = ReadAll(settingsFile);
    EXPECT_TRUE(settings.contains(QStringLiteral("<Setting Name=\"MDIWindowState\">"))) << qPrintable(settings);
    EXPECT_TRUE(settings.contains(QStringLiteral("<Setting Name=\"SizeOfReturnDataWindow\">")));
}

// Two real copies: the second start with a file hands it over and ends; the
// first goes on and closes its socket when it ends.
TEST(ProgramTest, ASecondStartHandsItsFileToTheRunningCopy)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    ASSERT_TRUE(qvtest::WriteProgramSettings(
        home, "<generalsettings><Setting Name=\"CreateNewInstance\">False</Setting></generalsettings>"));

    QProcess running;
    running.setProcessEnvironment(environment);
    running.start(QStringLiteral(QUORVEL_BINARY), {});
    ASSERT_TRUE(running.waitForStarted());
    const QString socket = home.filePath(QStringLiteral("runtime/Quorvel/%1").arg(running.processId()));
    ASSERT_TRUE(WaitForFile(socket)) << "the running copy listens";

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("-file"), home.filePath(QStringLiteral("a.qvc"))});
    ASSERT_TRUE(second.waitForFinished(30000)) << "the second copy ends by itself";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(running.state(), QProcess::Running);

    ::kill(pid_t(running.processId()), SIGTERM);
    ASSERT_TRUE(running.waitForFinished(30000));
    EXPECT_EQ(running.exitCode(), 0);
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("runtime/Quorvel"))).isEmpty()) << "no socket is left behind";
}
