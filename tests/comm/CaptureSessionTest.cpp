// The capture of a printer's replies into a file, against a pseudo-terminal
// printer: the file holds the bytes exactly, folders are made, and a full
// disk is a clear failure.

#include "comm/CaptureSession.h"

#include "comm/CaptureNote.h"
#include "core/SettingsFile.h"
#include "platform/SystemErrors.h"
#include "support/ConnectionFixture.h"
#include "support/FileRefusals.h"
#include "support/PseudoTerminal.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CaptureSessionTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ASSERT_FALSE(printer.SlavePath().isEmpty());
        UsePort(printer.SlavePath(), true);
        ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    }

    static QByteArray EveryByteValue(int times)
    {
        QByteArray bytes;
        for (int n = 0; n < 256 * times; ++n)
            bytes.append(char(n & 0xFF));
        return bytes;
    }

    // Steps until the session has taken count bytes.
    bool CaptureUntil(CaptureSession& session, int32_t count)
    {
        return WaitFor([&] {
            int32_t error = 0;
            EXPECT_TRUE(session.Step(error)) << error;
            return session.Total() >= count;
        });
    }

    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    porttest::PseudoTerminal printer;
    QTemporaryDir folder;
};

TEST_F(CaptureSessionTest, TheRepliesReachTheFileByteForByteAfterTheRequestWentOut)
{
    const QString path = folder.filePath(QStringLiteral("made/for/it/dump.bin"));
    CaptureSession session(*connection);
    int32_t error = 0;
    ASSERT_TRUE(session.Open(path, false, error)) << error;
    ASSERT_TRUE(session.Send("DUMP\r\n"));
    EXPECT_EQ(printer.Read(6), QByteArray("DUMP\r\n"));
    const QByteArray reply = EveryByteValue(8);
    printer.Write(reply);
    ASSERT_TRUE(CaptureUntil(session, int32_t(reply.size())));
    EXPECT_EQ(session.BytesText(), QStringLiteral("2048 bytes"));
    EXPECT_TRUE(session.RateText().endsWith(QStringLiteral("kb/s")));
    ASSERT_TRUE(session.Stop(error)) << error;
    EXPECT_EQ(Contents(path), reply);
    EXPECT_EQ(session.BytesText(), QStringLiteral("0 bytes"));
}

TEST_F(CaptureSessionTest, AnExistingFileIsAppendedToOrStartedAfresh)
{
    const QString path = folder.filePath(QStringLiteral("capture.bin"));
    for (const bool append : {true, false}) {
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old|");
        }
        CaptureSession session(*connection);
        int32_t error = 0;
        ASSERT_TRUE(session.Open(path, append, error));
        ASSERT_TRUE(session.Send("?"));
        printer.Write("new");
        ASSERT_TRUE(CaptureUntil(session, 3));
        ASSERT_TRUE(session.Stop(error)) << error;
        EXPECT_EQ(Contents(path), append ? QByteArray("old|new") : QByteArray("new")) << append;
    }
}

TEST_F(CaptureSessionTest, TheMainWindowSeesIncomingDataAgainWhenTheCaptureEnds)
{
    int posts = 0;
    QObject::connect(connection.get(), &clsCommuncation::DataPost,
                     [&](const QByteArray&, int32_t, const QString&) { ++posts; });
    {
        CaptureSession session(*connection);
        int32_t error = 0;
        ASSERT_TRUE(session.Open(folder.filePath(QStringLiteral("held.bin")), false, error));
        ASSERT_TRUE(session.Send("?"));
        printer.Write("held");
        ASSERT_TRUE(CaptureUntil(session, 4));
        EXPECT_EQ(posts, 0) << "the capture takes what arrives";
    }
    printer.Write("shown");
    EXPECT_TRUE(WaitFor([&] { return posts > 0; })) << "a session that ends lets go of the incoming data";
}

// A capture that starts afresh leaves the old one as it was until it ends
// whole: the old capture survives while the new one runs, and when it fails.
TEST_F(CaptureSessionTest, TheOldCaptureStaysUntilTheNewOneIsWhole)
{
    const QString path = folder.filePath(QStringLiteral("capture.bin"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old capture");
    }
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "ended whole" : "failed");
        CaptureSession session(*connection);
        int32_t error = 0;
        ASSERT_TRUE(session.Open(path, false, error)) << error;
        ASSERT_TRUE(session.Send("?"));
        printer.Write("new");
        ASSERT_TRUE(CaptureUntil(session, 3));
        EXPECT_EQ(Contents(path), QByteArray("old capture"));
        if (whole) {
            ASSERT_TRUE(session.Stop(error)) << error;
            EXPECT_EQ(Contents(path), QByteArray("new"));
        } else {
            session.Abandon();
            EXPECT_EQ(Contents(path), QByteArray("old capture"));
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"capture.bin"});
    }
}

// The file may grow no further (as on a full disk): the capture ends with the
// write's error number, and the file it was to replace is left as it was.
TEST_F(CaptureSessionTest, AWriteTheFileCannotTakeEndsTheCaptureWithItsErrorNumber)
{
    CaptureSession session(*connection);
    int32_t error = 0;
    const QString path = folder.filePath(QStringLiteral("limited.bin"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(session.Open(path, false, error)) << error;
    ASSERT_TRUE(session.Send("?"));
    printer.Write("lost");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = before;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    const bool ended = WaitFor([&] { return !session.Step(error); });
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(ended);
    EXPECT_EQ(error, platform::WinErrorFromErrno(EFBIG));
    EXPECT_FALSE(session.Stop(error));
    EXPECT_EQ(Contents(path), QByteArray("old"));
}

// A disk that fills mid-capture: the bytes captured before stay, in the
// capture's file, and the session says which file holds how many.
TEST_F(CaptureSessionTest, AFileThatCannotGrowKeepsWhatWasCaptured)
{
    const QString path = folder.filePath(QStringLiteral("kept.bin"));
    const QByteArray reply = EveryByteValue(12);
    constexpr int64_t kRoom = 1000;
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "appending" : "replacing");
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old|");
        }
        const QByteArray before = append ? QByteArray("old|") : QByteArray();
        CaptureSession session(*connection);
        int32_t error = 0;
        ASSERT_TRUE(session.Open(path, append, error)) << error;
        ASSERT_TRUE(session.Send("?"));
        QString kept;
        {
            const qvtest::FileSizeLimit full(kRoom);
            printer.Write(reply);
            ASSERT_TRUE(WaitFor([&] { return !session.Step(error); }));
            EXPECT_NE(error, 0);
            kept = session.KeepAfterFailure();
        }
        const qint64 captured = kRoom - before.size();
        EXPECT_EQ(Contents(path), before + reply.left(captured));
        EXPECT_EQ(kept, QStringLiteral("%1 holds the %2 bytes captured before the failure%3.")
                            .arg(QDir::toNativeSeparators(path), QLocale().toString(captured),
                                 append ? QStringLiteral(", after what it held before") : QString()));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.bin"});
        EXPECT_FALSE(session.IsOpen());
        (void)printer.ReadAvailable();
    }
}

// Another user's file in a folder with the sticky bit (as in the system's
// temporary folder) may be written but never replaced: a capture that could
// only end in that replacement is refused before anything is sent.
TEST_F(CaptureSessionTest, AFileTheCaptureCouldNeverReplaceIsRefusedAtTheStart)
{
    const QString shared = folder.filePath(QStringLiteral("shared"));
    const qvtest::StickyFolderFile theirs(shared, QStringLiteral("theirs.bin"), "their capture");
    if (!theirs.Failure().isEmpty())
        GTEST_SKIP() << theirs.Failure().toStdString();
    CaptureSession session(*connection);
    int32_t error = 0;
    EXPECT_FALSE(session.Open(theirs.Path(), false, error));
    EXPECT_EQ(error, platform::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(Contents(theirs.Path()), QByteArray("their capture"));
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{"theirs.bin"});
}

// The end of a capture that replaces a file fails (the folder became
// read-only), at the stop or after the disk filled: what was captured stays
// in the capture's temporary, which the session names with its size.
TEST_F(CaptureSessionTest, ACaptureThatCannotTakeTheFilesPlaceStaysBesideIt)
{
    const QString path = folder.filePath(QStringLiteral("kept.bin"));
    const QByteArray reply = EveryByteValue(12);
    constexpr int64_t kRoom = 1000;
    for (const bool diskFilled : {false, true}) {
        SCOPED_TRACE(diskFilled ? "after the disk filled" : "at the stop");
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old capture");
        }
        CaptureSession session(*connection);
        int32_t error = 0;
        ASSERT_TRUE(session.Open(path, false, error)) << error;
        ASSERT_TRUE(session.Send("?"));
        QString told;
        if (diskFilled) {
            const qvtest::FileSizeLimit full(kRoom);
            printer.Write(reply);
            ASSERT_TRUE(WaitFor([&] { return !session.Step(error); }));
            const qvtest::ClosedPath readOnly(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
            ASSERT_EQ(readOnly.Failure(), QString());
            told = session.KeepAfterFailure();
        } else {
            printer.Write(reply);
            ASSERT_TRUE(CaptureUntil(session, int32_t(reply.size())));
            const qvtest::ClosedPath readOnly(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
            ASSERT_EQ(readOnly.Failure(), QString());
            EXPECT_FALSE(session.Stop(error));
            EXPECT_EQ(error, platform::ERROR_ACCESS_DENIED);
            told = session.KeptAfterStop();
        }
        EXPECT_FALSE(session.IsOpen());
        EXPECT_EQ(Contents(path), QByteArray("old capture"));
        const QStringList temporaries =
            QDir(folder.path()).entryList({QStringLiteral("kept.bin.qvsave.*")}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(temporaries.size(), 1);
        const QString temporary = folder.filePath(temporaries[0]);
        const QByteArray captured = diskFilled ? reply.left(kRoom) : reply;
        EXPECT_EQ(Contents(temporary), captured);
        const QString where = QStringLiteral("The %1 bytes captured are in %2; Quorvel leaves that file as it is: "
                                             "rename it to keep it, or remove it.")
                                  .arg(QLocale().toString(captured.size()), QDir::toNativeSeparators(temporary));
        EXPECT_EQ(told, diskFilled ? QStringLiteral("%1 could not be replaced either (%2). ")
                                             .arg(QDir::toNativeSeparators(path),
                                                  QString::fromLocal8Bit(std::strerror(EACCES))) +
                                         where
                                   : where);
        ASSERT_TRUE(QFile::remove(temporary));
        (void)printer.ReadAvailable();
    }
}

// A program killed mid-capture leaves the new capture's temporary: the next
// start names it once, and leaves it and a capture still running alone.
TEST_F(CaptureSessionTest, ACaptureCutShortByAKillIsNamedAtTheNextStart)
{
    // Where a start has found or made the settings file.
    const QString configuration = mdlGeneral::GetConfigurationFolder();
    ASSERT_TRUE(QDir().mkpath(configuration));
    CaptureSession running(*connection);
    int32_t error = 0;
    ASSERT_TRUE(running.Open(folder.filePath(QStringLiteral("running.bin")), false, error)) << error;
    ASSERT_TRUE(running.Send("?"));
    printer.Write("part");
    ASSERT_TRUE(CaptureUntil(running, 4));

    // A run that is killed while it captures: its process ends with nothing undone.
    const QString killed = folder.filePath(QStringLiteral("killed.bin"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CaptureSession capture(*connection);
        ::_exit(capture.Open(killed, false, error) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QStringList temporaries =
        QDir(folder.path()).entryList({QStringLiteral("killed.bin.qvsave.*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(temporaries.size(), 1);
    const QString temporary = folder.filePath(temporaries[0]);

    EXPECT_EQ(CaptureNote::TakeLeftovers(configuration),
              QStringList{QStringLiteral("A capture was cut short when Quorvel ended during it. What it captured, 0 "
                                         "bytes, is in %1; Quorvel leaves that file as it is: rename it to keep it, "
                                         "or remove it.")
                              .arg(QDir::toNativeSeparators(temporary))})
        << "the killed run's capture, not the running one";
    EXPECT_EQ(CaptureNote::TakeLeftovers(configuration), QStringList()) << "named once";
    EXPECT_TRUE(QFile::exists(temporary));
    ASSERT_TRUE(running.Stop(error)) << error;
    EXPECT_EQ(Contents(folder.filePath(QStringLiteral("running.bin"))), QByteArray("part"));
    EXPECT_EQ(QDir(QDir(configuration).filePath(QStringLiteral("Captures"))).entryList(QDir::Files | QDir::Hidden),
              QStringList())
        << "no note outlives its capture";
}

// Only a regular file takes a capture: a link in its place is not followed,
// and neither a FIFO nor a device is opened, so nothing can hold the window.
TEST_F(CaptureSessionTest, OnlyARegularFileIsOpenedAndItIsTheUsersAlone)
{
    const QString target = folder.filePath(QStringLiteral("elsewhere.bin"));
    {
        QFile other(target);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("another file");
    }
    const QString link = folder.filePath(QStringLiteral("link.bin"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString fifo = folder.filePath(QStringLiteral("fifo.bin"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {link, fifo, QStringLiteral("/dev/null")}) {
        for (const bool append : {true, false}) {
            SCOPED_TRACE(path.toStdString() + (append ? ", appending" : ", from the start"));
            CaptureSession session(*connection);
            int32_t error = 0;
            EXPECT_FALSE(session.Open(path, append, error));
            EXPECT_EQ(error, platform::ERROR_ACCESS_DENIED);
            EXPECT_FALSE(session.IsOpen());
        }
    }
    EXPECT_EQ(Contents(target), QByteArray("another file"));

    CaptureSession session(*connection);
    int32_t error = 0;
    ASSERT_TRUE(session.Open(folder.filePath(QStringLiteral("new.bin")), false, error)) << error;
    ASSERT_TRUE(session.Stop(error)) << error;
    EXPECT_EQ(QFile::permissions(folder.filePath(QStringLiteral("new.bin"))) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

// A capture that replaces a file the user has opened to others leaves it so.
TEST_F(CaptureSessionTest, AReplacedFileKeepsItsPermissions)
{
    const QString path = folder.filePath(QStringLiteral("shared.bin"));
    for (const mode_t mode : {mode_t(0644), mode_t(0660)}) {
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        CaptureSession session(*connection);
        int32_t error = 0;
        ASSERT_TRUE(session.Open(path, false, error)) << error;
        ASSERT_TRUE(session.Send("?"));
        printer.Write("new");
        ASSERT_TRUE(CaptureUntil(session, 3));
        ASSERT_TRUE(session.Stop(error)) << error;
        struct stat replaced {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &replaced), 0);
        EXPECT_EQ(replaced.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(Contents(path), QByteArray("new"));
    }
}

// Notes whose names hold a NUL byte can name no file: the next start removes
// them and says so in one line of its own, and asks the system nothing of them.
TEST(CaptureNotes, NotesThatCanNameNoFileAreRemovedAndToldOnce)
{
    QTemporaryDir configuration;
    const QString notes = QDir(configuration.path()).filePath(QStringLiteral("Captures"));
    ASSERT_TRUE(QDir().mkdir(notes));
    ASSERT_TRUE(QFile::setPermissions(notes, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (int n = 0; n < 3; ++n) {
        QFile note(QDir(notes).filePath(QStringLiteral("%1.note").arg(n)));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write(QByteArray("/tmp/capture\0.bin\0", 19));
    }
    static QStringList systemSaid;
    systemSaid.clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { systemSaid << text; });
    const QStringList told = CaptureNote::TakeLeftovers(configuration.path());
    qInstallMessageHandler(before);
    EXPECT_EQ(told, QStringList{QStringLiteral("Quorvel removed 3 capture notes in %1 that named no file: a file name "
                                               "cannot hold a NUL byte.")
                                    .arg(QDir::toNativeSeparators(notes))});
    EXPECT_EQ(systemSaid, QStringList());
    EXPECT_EQ(QDir(notes).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(CaptureNote::TakeLeftovers(configuration.path()), QStringList());
}

TEST(CaptureFileNames, OnlyNamesTheFileSystemCanHoldAreTaken)
{
    const struct {
        QString name;
        bool valid;
    } cases[] = {
        {QStringLiteral("/home/user/dump.bin"), true},
        {QStringLiteral("C:\\captures\\dump.bin"), true},
        {QString(), false},
        {QString(4096, u'a'), false},
        {QStringLiteral("dump*.bin"), false},
        {QStringLiteral("dump?.bin"), false},
        {QStringLiteral("a<b"), false},
        {QStringLiteral("a>b"), false},
        {QStringLiteral("a|b"), false},
        {QStringLiteral("\"dump\""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptureSession::ValidFileName(c.name), c.valid) << c.name.left(40).toStdString();
}

} // namespace
