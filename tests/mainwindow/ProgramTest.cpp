#include "documents/FakeCollectionForm.h"
#include "documents/clsQuorvelCollection.h"
#include "support/ProgramProcess.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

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

// Starts the copy that later starts hand their files to, in folder, and waits
// until it listens: its socket's path, or empty when it does not.
QString StartRunningCopy(QProcess& running, const QProcessEnvironment& environment, const QTemporaryDir& home,
                         const QString& folder = {})
{
    running.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        running.setWorkingDirectory(folder);
    running.start(QStringLiteral(QUORVEL_BINARY), {});
    if (!running.waitForStarted())
        return {};
    const QString socket = home.filePath(QStringLiteral("runtime/Quorvel/%1").arg(running.processId()));
    return WaitForFile(socket) ? socket : QString();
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
    const QString socket = StartRunningCopy(running, environment, home);
    ASSERT_FALSE(socket.isEmpty()) << "the running copy listens";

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

// What a newcomer types: a file named without -FILE is handed to the running
// copy as with it, and a switch the program does not know is named.
TEST(ProgramTest, AFileNamedWithoutTheSwitchIsHandedToTheRunningCopyAndAnUnknownSwitchIsNamed)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    ASSERT_TRUE(qvtest::WriteProgramSettings(
        home, "<generalsettings><Setting Name=\"CreateNewInstance\">False</Setting></generalsettings>"));
    QProcess running;
    ASSERT_FALSE(StartRunningCopy(running, environment, home).isEmpty()) << "the running copy listens";

    // The running copy says when it cannot open the file it was handed: this one is not there.
    const QString handed = home.filePath(QStringLiteral("handed.qvc"));
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("-Frobnicate"), handed});
    const bool ended = second.waitForFinished(30000);
    if (!ended) {
        second.kill();
        second.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the second start hands the file over and ends";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("Quorvel: The switch -Frobnicate is not known; it is ignored."));
    QByteArray told;
    QDeadlineTimer deadline(60000);
    while (!told.contains("handed.qvc") && running.state() == QProcess::Running && !deadline.hasExpired()) {
        running.waitForReadyRead(20);
        told += running.readAllStandardError();
    }
    EXPECT_TRUE(told.contains("handed.qvc")) << told.toStdString();
    EXPECT_TRUE(qvtest::EndSession(running).ended);
}

// The second start runs in another folder than the running copy: a file it
// names relative to its own folder still reaches the running window as that file.
TEST(ProgramTest, AFileNamedRelativeToTheSecondStartsFolderOpensInTheRunningCopy)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    ASSERT_TRUE(qvtest::WriteProgramSettings(
        home, "<generalsettings><Setting Name=\"CreateNewInstance\">False</Setting></generalsettings>"));
    const QString jobs = home.filePath(QStringLiteral("jobs"));
    ASSERT_TRUE(QDir().mkpath(jobs));
    FakeCollectionForm form;
    form.script = QStringLiteral("Hello<LF>");
    clsQuorvelCollection collection;
    collection.SetForm(&form);
    QFile job(jobs + QStringLiteral("/job.qvc"));
    ASSERT_TRUE(job.open(QIODevice::WriteOnly));
    ASSERT_GT(job.write(collection.GetSaveReadyData()), 0);
    job.close();

    QProcess running;
    ASSERT_FALSE(StartRunningCopy(running, environment, home, home.path()).isEmpty()) << "the running copy listens";

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(jobs);
    second.start(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("-FILE"), QStringLiteral("job.qvc")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    // A third start hands over a file that is not there: the running copy
    // opens the files in turn, so its refusal of that one follows the open of the first.
    const QString marker = home.filePath(QStringLiteral("marker.qvc"));
    QProcess third;
    third.setProcessEnvironment(environment);
    third.start(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("-FILE"), marker});
    ASSERT_TRUE(third.waitForFinished(30000));
    QByteArray told;
    QDeadlineTimer deadline(60000);
    while (!told.contains("marker.qvc") && running.state() == QProcess::Running && !deadline.hasExpired()) {
        running.waitForReadyRead(20);
        told += running.readAllStandardError();
    }
    ASSERT_TRUE(told.contains("marker.qvc")) << told.toStdString();
    EXPECT_FALSE(told.contains("job.qvc")) << "the handed file opened: " << told.toStdString();

    const qvtest::ProgramEnd end = qvtest::EndSession(running);
    EXPECT_TRUE(end.ended);
}

// A workspace named on the command line is read only when it is a regular
// file within its bound: a file beyond it and a FIFO are refused at once, each
// named with the reason, and the program goes on.
TEST(ProgramTest, AWorkspaceBeyondItsBoundOrNoRegularFileIsRefusedWithItsReason)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    const QString big = home.filePath(QStringLiteral("big.qwx"));
    QFile sparse(big);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // Holes only: the file takes no room on the disk.
    ASSERT_TRUE(sparse.resize((qint64(512) << 20) + 1));
    sparse.close();
    const QString fifo = home.filePath(QStringLiteral("pipe.qwx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString file;
        QString reason;
    } cases[] = {
        {big, big + QStringLiteral(": it is larger than 512 MiB")},
        {fifo, fifo + QStringLiteral(": it is not a regular file")},
    };
    for (const auto& c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("-WORKSPACE"), QStringLiteral("-FILE"), c.file});
        ASSERT_TRUE(program.waitForStarted());
        QByteArray told;
        QDeadlineTimer deadline(60000);
        while (!told.contains("The open operation has been aborted.") && program.state() == QProcess::Running &&
               !deadline.hasExpired()) {
            program.waitForReadyRead(20);
            told += program.readAllStandardError();
        }
        EXPECT_TRUE(QString::fromUtf8(told).contains(QStringLiteral("The error was: ") + c.reason))
            << told.toStdString();
        const qvtest::ProgramEnd end = qvtest::EndSession(program);
        EXPECT_TRUE(end.ended) << c.file.toStdString();
    }
}
