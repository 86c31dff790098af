// The real program's start among files it must not trust: a settings file that
// is no XML, no regular file or a link, a start-up log that is a link to
// another file, a disk that is full, and a file system without hard links.

#include "CommandLineRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

using qvtest::RunResult;

class StartupFilesTest : public qvtest::CommandLineRunTest {
protected:
    // A command-line run of a job that does not exist: the start-up runs in
    // full, the run itself fails at once.
    RunResult RunMissingJob()
    {
        return Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), home.filePath(QStringLiteral("none.qvc"))});
    }

    // A command-line run of a job that sends "hello" to the test's printer and
    // would end well; the settings file must name the printer (UseTransmitPort).
    RunResult RunJob()
    {
        const QString job = WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("hello<CR><LF>"));
        return Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job});
    }

    QString ConfigurationFolder() const { return home.filePath(QStringLiteral("config/Norvale/Quorvel")); }
    QString SettingsFile() const { return ConfigurationFolder() + QStringLiteral("/QuorvelConfiguration.xml"); }

    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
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

    const RunResult ending = RunMissingJob();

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

    const RunResult ending = RunMissingJob();

    ASSERT_TRUE(ending.finished);
    EXPECT_TRUE(ending.standardError.contains("These were left out: the attribute Junk of Quorvel."))
        << ending.standardError.left(2000).toStdString();
    const QByteArray written = Contents(SettingsFile());
    EXPECT_LT(written.size(), 2000);
    EXPECT_TRUE(written.contains(port)) << written.toStdString();
    EXPECT_TRUE(Contents(SettingsFile() + QStringLiteral(".damaged")) == original) << "the file as it was";
}

// A disk with no room left: the save made at start fails whole, the file
// keeps every byte, and the run that follows does not end as a success.
TEST_F(StartupFilesTest, AFullDiskLeavesTheSettingsFileAsItWasAndFailsTheRun)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' runtime takes the place of the calls the preload answers";
#endif
    // The file lacks branches, so the start writes it.
    UseTransmitPort(PrinterPort());
    const QByteArray before = Contents(SettingsFile());
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(REFUSING_FILES));
    environment.insert(QStringLiteral("QV_FULL_FOLDER"), ConfigurationFolder());

    const RunResult ending = RunJob();

    ASSERT_TRUE(ending.finished);
    EXPECT_EQ(ending.exitCode, 1) << ending.standardError.toStdString();
    EXPECT_TRUE(ending.standardError.contains(
        ("Quorvel could not write the file " + SettingsFile() + ": No space left on device").toUtf8()))
        << ending.standardError.toStdString();
    EXPECT_EQ(Contents(SettingsFile()), before);
    EXPECT_EQ(QDir(ConfigurationFolder()).entryList({QStringLiteral("*.qvsave.*")}, QDir::Files | QDir::Hidden),
              QStringList())
        << "no temporary is left behind";
}

// Beside the settings file only what a save of this program leaves behind is
// swept away; copies the user made, however named, stay as they are.
TEST_F(StartupFilesTest, OnlyTheProgramsOwnTemporariesAreSweptAtStart)
{
    UseTransmitPort(PrinterPort());
    const QStringList copies = {QStringLiteral(".Backup"), QStringLiteral(".Bak001"), QStringLiteral(".old123"),
                                QStringLiteral(".Copy01")};
    const QString leftover = SettingsFile() + QStringLiteral(".qvsave.Ab3dE9");
    for (const QString& ending : copies + QStringList{QStringLiteral(".qvsave.Ab3dE9")}) {
        const QString path = SettingsFile() + ending;
        Write(path, "the user's copy " + ending.toUtf8());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-300), QFileDevice::FileModificationTime));
    }

    const RunResult ending = RunJob();

    ASSERT_TRUE(ending.finished);
    EXPECT_EQ(ending.exitCode, 0) << ending.standardError.toStdString();
    EXPECT_EQ(received, QByteArray("hello\r\n"));
    for (const QString& copy : copies)
        EXPECT_EQ(Contents(SettingsFile() + copy), "the user's copy " + copy.toUtf8()) << copy.toStdString();
    EXPECT_FALSE(QFile::exists(leftover));
}

// A settings file that is a symbolic link is followed once: the file kept
// aside holds the original's bytes, the link stays and its target is the
// file written. Where the file system makes no second name, the kept file is
// a private copy, and the start goes on.
TEST_F(StartupFilesTest, ALinkedSettingsFileIsTrimmedWithTheOriginalKept)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' runtime takes the place of the calls the preload answers";
#endif
    for (const bool linksRefused : {false, true}) {
        SCOPED_TRACE(linksRefused ? "link() refused" : "link() made");
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("settings.xml"));
        const QByteArray original = "<Quorvel Type=\"settings\" Junk=\"" + QByteArray(1600 * 1024, 'j') + "\">" +
                                    TransmitPortSetting(PrinterPort()) + "</Quorvel>";
        Write(target, original);
        QDir().mkpath(ConfigurationFolder());
        QFile::remove(SettingsFile());
        ASSERT_TRUE(QFile::link(target, SettingsFile()));
        if (linksRefused) {
            environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(REFUSING_FILES));
            environment.insert(QStringLiteral("QV_REFUSE_LINK"), QStringLiteral("1"));
        }

        const RunResult ending = RunJob();

        ASSERT_TRUE(ending.finished);
        EXPECT_EQ(ending.exitCode, 0) << ending.standardError.left(3000).toStdString();
        EXPECT_EQ(received, QByteArray("hello\r\n"));
        const QString kept = target + QStringLiteral(".damaged");
        EXPECT_TRUE(ending.standardError.contains(("The file as it was is kept as " + kept + ".").toUtf8()))
            << ending.standardError.left(3000).toStdString();
        EXPECT_TRUE(Contents(kept) == original) << "the kept file holds the original's bytes";
        EXPECT_EQ(QFile::permissions(kept) & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
        EXPECT_EQ(QFile::symLinkTarget(SettingsFile()), target) << "the link stays";
        const QByteArray written = Contents(target);
        EXPECT_LT(written.size(), 2000);
        EXPECT_TRUE(written.contains("127.0.0.1:" + QByteArray::number(printer.serverPort()))) << written.toStdString();
    }
}

// A settings file that is no regular file is refused at once, named with the
// reason, and left as it is: nothing waits for a writer or reads without end.
TEST_F(StartupFilesTest, ASettingsFileThatIsNoRegularFileIsRefusedAtOnce)
{
    QDir().mkpath(ConfigurationFolder());
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(SettingsFile()).constData(), 0600) == 0; }},
        {"a link to /dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), SettingsFile()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(SettingsFile());
        ASSERT_TRUE(c.make());

        const RunResult ending = RunJob();

        ASSERT_TRUE(ending.finished);
        EXPECT_EQ(ending.exitCode, 1);
        EXPECT_TRUE(ending.standardError.contains("cannot be read: it is not a regular file."))
            << ending.standardError.toStdString();
        EXPECT_TRUE(received.isEmpty());
        const QFileInfo left(SettingsFile());
        EXPECT_TRUE(left.isSymLink() || !left.isFile()) << "left as it was";
    }
}

// A display named in the environment that no server answers (common under
// cron and ssh): a run from the command line needs none and runs; the window
// cannot come, and the program says which display did not answer.
TEST_F(StartupFilesTest, AStaleDisplayNeitherAbortsARunNorTheWindowsStart)
{
    if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X97")))
        GTEST_SKIP() << "an X server answers on display :97 here";
    UseTransmitPort(PrinterPort());
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const struct {
        const char* variable;
        const char* value;
        const char* named;
    } cases[] = {
        {"DISPLAY", ":97", "DISPLAY (:97)"},
        {"WAYLAND_DISPLAY", "dead", "WAYLAND_DISPLAY (dead)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));

        const RunResult run = RunJob();
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_EQ(received, QByteArray("hello\r\n"));

        const RunResult window = Run({});
        ASSERT_TRUE(window.finished);
        EXPECT_EQ(window.exitCode, 1) << window.standardError.toStdString();
        EXPECT_TRUE(window.standardError.contains(
            QByteArray("Quorvel needs a display to show its window, and the display named by ") + c.named +
            " cannot be reached."))
            << window.standardError.toStdString();
    }
}
