// The real program where memory runs short: a printer whose replies never end,
// and allocations the system refuses. Either way the program stays within its
// means or ends as its own error, with a record, recovery copies and status 1.

#include "documents/FakeCollectionForm.h"
#include "documents/clsQuorvelCollection.h"
#include "support/LoopbackListener.h"
#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray standardError;
    qint64 peakKilobytes = 0;
};

// The most memory the process has held so far, as the system counts it.
qint64 PeakKilobytes(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    return 0;
}

// A printer that answers every connection with replies that never end, and
// reads whatever it is sent.
class FloodingPrinter {
public:
    uint16_t Port() const { return m_listener.Port(); }

private:
    static void Serve(int fd, const std::atomic<bool>& stop)
    {
        const QByteArray reply(64 * 1024, 'R');
        char sink[64 * 1024];
        while (!stop) {
            pollfd entry{fd, POLLIN | POLLOUT, 0};
            if (::poll(&entry, 1, 10) <= 0)
                continue;
            if ((entry.revents & (POLLERR | POLLHUP)) != 0)
                return;
            if ((entry.revents & POLLIN) != 0 && ::recv(fd, sink, sizeof sink, 0) <= 0)
                return;
            if ((entry.revents & POLLOUT) != 0 && ::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL) < 0)
                return;
        }
    }

    LoopbackListener m_listener{&FloodingPrinter::Serve};
};

class OutOfMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        environment = qvtest::ProgramEnvironment(home);
    }

    QString ConfigurationFile(const QString& name) const
    {
        return home.filePath(QStringLiteral("config/Norvale/Quorvel/") + name);
    }

    // A collection file holding the script, written as the program saves one.
    QString WriteCollection(const QString& name, const QString& script)
    {
        FakeCollectionForm form;
        form.script = script;
        clsQuorvelCollection collection;
        collection.SetForm(&form);
        const QString path = home.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(collection.GetSaveReadyData());
        return path;
    }

    // Allocations from that size on are refused in the program.
    void RefuseAllocationsFrom(qint64 bytes)
    {
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAILING_ALLOCATIONS));
        environment.insert(QStringLiteral("QV_REFUSED_FROM"), QString::number(bytes));
    }

    // Runs the program to its end or for three minutes (a run of some seconds
    // can take a minute under the sanitizers on a loaded machine);
    // whileRunning is called between the turns of the wait.
    ProgramRun Run(const QStringList& arguments, const std::function<void(QProcess&)>& whileRunning = {})
    {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(QUORVEL_BINARY), arguments);
        ProgramRun run;
        if (!program.waitForStarted())
            return run;
        QDeadlineTimer deadline(180000);
        while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            run.peakKilobytes = qMax(run.peakKilobytes, PeakKilobytes(program.processId()));
            if (whileRunning)
                whileRunning(program);
            program.waitForFinished(20);
        }
        run.finished = program.state() == QProcess::NotRunning;
        if (!run.finished) {
            program.kill();
            program.waitForFinished();
            return run;
        }
        run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        run.standardError = program.readAllStandardError();
        return run;
    }

    // The window opens the document, and a second start hands it one too
    // large for the memory left; handedOver tells that the window came up.
    ProgramRun OpenTooLargeADocumentBeside(const QString& open, bool& handedOver)
    {
        const QString large = WriteCollection(QStringLiteral("large.qvc"), QString(9 << 20, u'x'));
        EXPECT_TRUE(qvtest::WriteProgramSettings(
            home, "<generalsettings><Setting Name=\"CreateNewInstance\">False</Setting></generalsettings>"));
        RefuseAllocationsFrom(8 << 20);
        const QString sockets = home.filePath(QStringLiteral("runtime/Quorvel"));
        return Run({QStringLiteral("-FILE"), open}, [&](QProcess& program) {
            // Once the window listens for other starts, a second start hands it the large document.
            if (handedOver || !QFile::exists(sockets + QStringLiteral("/%1").arg(program.processId())))
                return;
            handedOver = true;
            QProcess second;
            QProcessEnvironment plain = environment;
            plain.remove(QStringLiteral("LD_PRELOAD"));
            second.setProcessEnvironment(plain);
            second.start(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("-FILE"), large});
            second.waitForFinished(30000);
        });
    }

    QString ErrorLog() const
    {
        QFile log(ConfigurationFile(QStringLiteral("errlog.txt")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QStringList RecoveryFiles() const
    {
        return QDir(ConfigurationFile(QStringLiteral("Recovery"))).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
};

} // namespace

// While a run waits or drains the port, a printer that never stops sending is
// held back by the connection: the memory stays within a fixed bound, no fault
// is recorded and the run ends as it would with a quiet printer.
TEST_F(OutOfMemoryTest, APrinterThatNeverStopsSendingCannotFillTheMemory)
{
    // The program itself, its windows made offscreen, takes well under this.
    // The address sanitizer also holds up to 256 MB of freed memory back in its
    // quarantine, and shadows what is in use.
#ifdef QV_SANITIZED_BUILD
    constexpr qint64 kPeakBoundKilobytes = (400 + 256 + 128) * 1024;
#else
    constexpr qint64 kPeakBoundKilobytes = 400 * 1024;
#endif
    FloodingPrinter printer;
    ASSERT_NE(printer.Port(), 0);
    ASSERT_TRUE(qvtest::WriteProgramSettings(
        home, "<commsettings><Setting Name=\"TransmitPort\">TCP/IP:127.0.0.1:" + QByteArray::number(printer.Port()) +
                  "</Setting><Setting Name=\"LeavePortsOpen\">True</Setting></commsettings>"));
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"a wait while the replies are posted", "Start<WAIT 2000>End"},
        {"a poll that drains the port", "Start<POLL 2000>End"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ConfigurationFile(QStringLiteral("errlog.txt")));
        const QString job = WriteCollection(QStringLiteral("job.qvc"), QString::fromLatin1(c.script));

        const ProgramRun run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job});

        ASSERT_TRUE(run.finished) << "the run ends by itself";
        EXPECT_EQ(run.exitCode, 0) << run.standardError.left(2000).toStdString();
        EXPECT_GT(run.peakKilobytes, 0);
        EXPECT_LT(run.peakKilobytes, kPeakBoundKilobytes);
        EXPECT_TRUE(ErrorLog().isEmpty()) << ErrorLog().left(2000).toStdString();
    }
}

// The system refuses the memory for the connection's receive buffer while the
// main window is made: no exception escapes, the failure is the program's own
// error.
TEST_F(OutOfMemoryTest, AFailedAllocationAtTheStartIsRecordedAndEndsWithStatusOne)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the address sanitizer's allocator takes the place of the one whose large allocations are made "
                    "to fail";
#endif
    RefuseAllocationsFrom(4 << 20);

    const ProgramRun run = Run({});

    ASSERT_TRUE(run.finished) << "the program ends by itself";
    EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
    const QString log = ErrorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Error Location: General:Main\r\n"))) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Error Location: ")), 1) << log.toStdString();
    EXPECT_TRUE(run.standardError.contains("Error Location: General:Main")) << run.standardError.toStdString();
    EXPECT_TRUE(QDir(ConfigurationFile(QStringLiteral("Recovery"))).exists());
}

// A document too large for the memory left is opened in the running window
// (as File > Open and a file handed over by a second start open it): the
// documents already open are kept as recovery copies before the program ends.
TEST_F(OutOfMemoryTest, AFailedAllocationWhileADocumentOpensKeepsTheOpenDocuments)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the address sanitizer's allocator takes the place of the one whose large allocations are made "
                    "to fail";
#endif
    const QString open = WriteCollection(QStringLiteral("kept.qvc"), QStringLiteral("Kept<CR><LF>work"));
    bool handedOver = false;
    const ProgramRun run = OpenTooLargeADocumentBeside(open, handedOver);

    ASSERT_TRUE(handedOver) << "the window came up";
    ASSERT_TRUE(run.finished) << "the program ends by itself";
    EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
    const QString log = ErrorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Error Description: Out of memory\r\n"))) << log.toStdString();
    const QStringList copies = RecoveryFiles();
    ASSERT_EQ(copies.filter(QStringLiteral("kept.qvc")).size(), 1) << copies.join(u',').toStdString();
    QFile copy(ConfigurationFile(QStringLiteral("Recovery/")) + copies.filter(QStringLiteral("kept.qvc")).constFirst());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("Kept<CR><LF>work"));
}

// The record and the copies go only where the user alone keeps them: a
// recovery folder that is a link, and a log with a second name, are refused
// and named on standard error, and the files behind them are left as they were.
TEST_F(OutOfMemoryTest, ALinkedRecoveryFolderAndALogWithASecondNameTakeNothing)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the address sanitizer's allocator takes the place of the one whose large allocations are made "
                    "to fail";
#endif
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(ConfigurationFile(QString())));
    ASSERT_TRUE(QFile::link(elsewhere.path(), ConfigurationFile(QStringLiteral("Recovery"))));
    const QString other = elsewhere.filePath(QStringLiteral("other.txt"));
    QFile otherFile(other);
    ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
    otherFile.write("someone else's file\n");
    otherFile.close();
    const QFileDevice::Permissions otherRights = otherFile.permissions();
    ASSERT_EQ(::link(QFile::encodeName(other).constData(),
                     QFile::encodeName(ConfigurationFile(QStringLiteral("errlog.txt"))).constData()),
              0);
    const QString open = WriteCollection(QStringLiteral("kept.qvc"), QStringLiteral("Kept<CR><LF>work"));

    bool handedOver = false;
    const ProgramRun run = OpenTooLargeADocumentBeside(open, handedOver);

    ASSERT_TRUE(handedOver) << "the window came up";
    ASSERT_TRUE(run.finished) << "the program ends by itself";
    EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
    EXPECT_TRUE(
        run.standardError.contains(("the error could not be added to " +
                                    ConfigurationFile(QStringLiteral("errlog.txt")) + ": it has more than one name.")
                                       .toUtf8()))
        << run.standardError.toStdString();
    EXPECT_TRUE(
        run.standardError.contains(("no recovery copy was written: " + ConfigurationFile(QStringLiteral("Recovery")) +
                                    " is not a private folder of this user: it is a symbolic link.")
                                       .toUtf8()))
        << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains("Error Description: Out of memory")) << run.standardError.toStdString();
    QFile after(other);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("someone else's file\n"));
    EXPECT_EQ(after.permissions(), otherRights);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"other.txt"});
}
