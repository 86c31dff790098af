// The real program's start among files it must not trust: a settings file that
// is no XML, and a start-up log that is a link to another file.

#include "support/ProgramProcess.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Ending {
    bool finished = false;
    int exitCode = -1;
    QByteArray standardError;
};

class StartupFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    // A command-line run of a job that does not exist: the start-up runs in
    // full, the run itself fails at once.
    Ending RunMissingJob()
    {
        QProcess program;
        program.setProcessEnvironment(qvtest::ProgramEnvironment(home));
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(QUORVEL_BINARY),
                      {QStringLiteral("-EXE"), QStringLiteral("-FILE"), home.filePath(QStringLiteral("none.qvc"))});
        Ending ending;
        ending.finished = program.waitForFinished(120000);
        if (!ending.finished) {
            program.kill();
            program.waitForFinished();
        }
        ending.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        ending.standardError = program.readAllStandardError();
        return ending;
    }

    QString SettingsFile() const
    {
        return home.filePath(QStringLiteral("config/Norvale/Quorvel/QuorvelConfiguration.xml"));
    }

    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir home;
};

} // namespace

// Nobody can answer the question without a display: it goes to standard error
// with a short excerpt of the file, and its cautious answer keeps the file.
TEST_F(StartupFilesTest, ALargeBinarySettingsFileIsQuotedBrieflyAndKept)
{
    ASSERT_TRUE(qvtest::WriteProgramSettings(home, {}));
    QByteArray binary(10 << 20, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 255 + 1);
    // One line: the parser's place lies in a line as long as the file.
    binary.replace('\n', '\x01');
    QFile settings(SettingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(settings.write(binary), binary.size());
    settings.close();

    const Ending ending = RunMissingJob();

    ASSERT_TRUE(ending.finished);
    EXPECT_EQ(ending.exitCode, 1);
    EXPECT_LT(ending.standardError.size(), 4096) << ending.standardError.left(300).toStdString();
    EXPECT_TRUE(ending.standardError.contains("did not parse correctly")) << ending.standardError.toStdString();
    EXPECT_EQ(Contents(SettingsFile()), binary) << "the file is left as it was";
    EXPECT_FALSE(QFile::exists(SettingsFile() + QStringLiteral(".damaged")));
}

TEST_F(StartupFilesTest, TheStartupLogIsPrivateAndNeverWrittenThroughALink)
{
    ASSERT_TRUE(qvtest::WriteProgramSettings(
        home, "<generalsettings><Setting Name=\"LogWindow\">True</Setting></generalsettings>"));
    const QString log = home.filePath(QStringLiteral("Log.txt"));
    const QString target = home.filePath(QStringLiteral("elsewhere.txt"));
    QFile other(target);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("another file\n");
    other.close();
    ASSERT_TRUE(QFile::link(target, log));

    ASSERT_TRUE(RunMissingJob().finished);
    EXPECT_EQ(Contents(target), QByteArray("another file\n"));
    EXPECT_EQ(QFile::symLinkTarget(log), target);

    ASSERT_TRUE(QFile::remove(log));
    ASSERT_TRUE(RunMissingJob().finished);
    EXPECT_TRUE(Contents(log).startsWith("Quorvel Log - Version ")) << Contents(log).toStdString();
    EXPECT_EQ(QFile::permissions(log), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// One attribute longer than any setting needs, on the root element: it alone
// is left out, the file is written without it and keeps every setting, and
// the file as it was is kept aside.
TEST_F(StartupFilesTest, ALongAttributeOnTheRootCostsOnlyItself)
{
    const QByteArray port = "<Setting Name=\"TransmitPort\">TCP/IP:127.0.0.1:9</Setting>";
    const QByteArray original = "<Quorvel Type=\"settings\" Junk=\"" + QByteArray(2 << 20, 'j') + "\"><commsettings>" +
                                port + "</commsettings></Quorvel>";
    ASSERT_TRUE(qvtest::WriteProgramSettings(home, {}));
    QFile settings(SettingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(settings.write(original), original.size());
    settings.close();

    const Ending ending = RunMissingJob();

    ASSERT_TRUE(ending.finished);
    EXPECT_TRUE(ending.standardError.contains("These were left out: the attribute Junk of Quorvel."))
        << ending.standardError.left(2000).toStdString();
    const QByteArray written = Contents(SettingsFile());
    EXPECT_LT(written.size(), 2000);
    EXPECT_TRUE(written.contains(port)) << written.toStdString();
    EXPECT_TRUE(Contents(SettingsFile() + QStringLiteral(".damaged")) == original) << "the file as it was";
}
