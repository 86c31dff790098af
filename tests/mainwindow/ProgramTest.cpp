#include "support/QtPrinters.h"

#include <QDeadlineTimer>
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
} // namespace

// The real program, started and ended as a session would end it.
TEST(ProgramTest, EndOfSessionClosesInOrderAndKeepsThePlacement)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), home.filePath(QStringLiteral("system")));
    const QString settingsFile = home.filePath(QStringLiteral("config/Norvale/Quorvel/QuorvelConfiguration.xml"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(QUORVEL_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());

    QDeadlineTimer deadline(30000);
    while (!QFile::exists(settingsFile) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(settingsFile)) << "the first start creates the settings file";

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QString settings = ReadAll(settingsFile);
    EXPECT_TRUE(settings.contains(QStringLiteral("<Setting Name=\"MDIWindowState\">"))) << qPrintable(settings);
    EXPECT_TRUE(settings.contains(QStringLiteral("<Setting Name=\"SizeOfReturnDataWindow\">")));
}
