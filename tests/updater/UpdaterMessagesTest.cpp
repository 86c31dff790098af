#include "updater/UpdaterMessages.h"
#include "core/QVMessages.h"
#include "core/RunningCopies.h"
#include "documents/FakeCollectionForm.h"
#include "documents/clsQuorvelCollection.h"
#include "mainwindow/InstanceMessages.h"
#include "mainwindow/InstanceMessagesHost.h"
#include "platform/InstanceMessenger.h"
#include "platform/MessageBox.h"
#include "support/ProgramProcess.h"
#include "support/TempFolders.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {
constexpr int32_t kUpdater = 1000;

// Another running copy in this process, which answers a shutdown request as told.
struct Peer {
    Peer(int32_t identifier, int32_t shutdownAnswer)
        : messenger(identifier, platform::InstanceMessenger::DefaultFolder())
    {
        QObject::connect(&messenger, &platform::InstanceMessenger::QVMessageReceived, &messenger,
                         [this, shutdownAnswer](int32_t ID, int32_t sender, int32_t* answer) {
                             received.append({ID, sender});
                             if (ID == qvmShutdownRequest)
                                 *answer = shutdownAnswer;
                         });
    }
    platform::InstanceMessenger messenger;
    QList<std::pair<int32_t, int32_t>> received;
};

class UpdaterMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return int(platform::vbOK);
        });
        messenger =
            std::make_unique<platform::InstanceMessenger>(kUpdater, platform::InstanceMessenger::DefaultFolder());
        messages = std::make_unique<UpdaterMessages>(*messenger, copies);
        copies.Add(kUpdater);
    }
    void TearDown() override { platform::SetMessageBoxHandler(m_previous); }

    UpdaterMessages::ShutdownOutcome Shutdown()
    {
        return messages->ShutdownOtherQuorvelsGracefully([this](int32_t remaining) { waits.append(remaining); });
    }

    RunningCopies copies;
    std::unique_ptr<platform::InstanceMessenger> messenger;
    std::unique_ptr<UpdaterMessages> messages;
    QList<platform::MessageRequest> asked;
    QList<int32_t> waits;

private:
    platform::MessageBoxHandler m_previous;
};

void Settle()
{
    QDeadlineTimer deadline(300);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
} // namespace

TEST_F(UpdaterMessagesTest, EachOtherCopyIsAskedInTurnAndTheFirstRefusalEndsTheRound)
{
    using O = UpdaterMessages::ShutdownOutcome;
    struct Case {
        const char* name;
        int32_t first;
        int32_t second;
        O outcome;
        int secondAsked;
        const char* message;
    };
    const Case cases[] = {
        {"both close", qvsrClosing, qvsrClosing, O::Complete, 1, nullptr},
        {"unknown answers count as closing", 0, 77, O::Complete, 1, nullptr},
        {"second cancels", qvsrClosing, qvsrCancelled, O::Cancelled, 1,
         "You selected to abort the shutdown of running copy of Quorvel. The uninstall operation has been aborted."},
        {"first runs a script", qvsrBusy, qvsrClosing, O::Busy, 0,
         "A copy of Quorvel is running a script. Please manually stop this script and try your uninstall operation "
         "again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        Peer first(2001, c.first);
        Peer second(2002, c.second);
        copies.Add(2001);
        copies.Add(2002);
        EXPECT_EQ(Shutdown(), c.outcome);
        EXPECT_EQ(first.received.count({qvmShutdownRequest, kUpdater}), 1);
        EXPECT_EQ(second.received.count({qvmShutdownRequest, kUpdater}), c.secondAsked);
        ASSERT_EQ(asked.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(asked.front().text, QString::fromLatin1(c.message));
            EXPECT_EQ(asked.front().icon, c.outcome == O::Busy ? platform::MsgIcon::Critical : platform::MsgIcon::None);
        }
        copies.Remove(2001);
        copies.Remove(2002);
    }
}

TEST_F(UpdaterMessagesTest, WithNoOtherCopyNothingIsSent)
{
    EXPECT_EQ(Shutdown(), UpdaterMessages::ShutdownOutcome::Complete);
    EXPECT_TRUE(waits.isEmpty());
}

TEST_F(UpdaterMessagesTest, ACopyThatWentAwayIsPassedOver)
{
    copies.Add(2003);
    Peer last(2004, qvsrClosing);
    copies.Add(2004);
    EXPECT_EQ(Shutdown(), UpdaterMessages::ShutdownOutcome::Complete);
    EXPECT_EQ(last.received.count({qvmShutdownRequest, kUpdater}), 1);
}

TEST_F(UpdaterMessagesTest, TheUsersCancelEndsAWaitForACopyThatDoesNotAnswer)
{
    // A copy that takes the request and never answers.
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(platform::InstanceMessenger::DefaultFolder() + QStringLiteral("/2005")));
    copies.Add(2005);
    Peer after(2006, qvsrClosing);
    copies.Add(2006);
    const UpdaterMessages::ShutdownOutcome outcome =
        messages->ShutdownOtherQuorvelsGracefully([this](int32_t remaining) {
            waits.append(remaining);
            QTimer::singleShot(50, messages.get(), [this] { messages->CancelAsyncSend(qvsrAborted); });
        });
    EXPECT_EQ(outcome, UpdaterMessages::ShutdownOutcome::Aborted);
    EXPECT_EQ(waits, QList<int32_t>({2}));
    EXPECT_TRUE(after.received.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(UpdaterMessagesTest, TheListFollowsStartsAndExitsOfOtherPrograms)
{
    Peer other(2007, 0);
    (void)other.messenger.SendQVMessage(qvmStarted, kUpdater);
    Settle();
    EXPECT_TRUE(copies.Contains(2007));
    EXPECT_EQ(other.received.count({qvmPresent, kUpdater}), 1);

    bool changed = false;
    QObject::connect(messages.get(), &UpdaterMessages::SettingsChanged, [&] { changed = true; });
    messages->NotifyOtherQuorvels(qvmSettingsChanged);
    Settle();
    EXPECT_TRUE(changed) << "the updater's own window is notified too";
    EXPECT_EQ(other.received.count({qvmSettingsChanged, kUpdater}), 1);

    Peer unlisted(2008, 0);
    (void)unlisted.messenger.SendQVMessage(qvmExiting, kUpdater);
    Settle();
    EXPECT_EQ(copies.Handles(), QList<int32_t>({kUpdater, 2007}));
    (void)other.messenger.SendQVMessage(qvmExiting, kUpdater);
    Settle();
    EXPECT_EQ(copies.Handles(), QList<int32_t>({kUpdater}));
}

// The main window's own handling of the request, with a script running in it.
TEST_F(UpdaterMessagesTest, AMainWindowRunningAScriptAnswersBusy)
{
    struct Busy final : InstanceMessagesHost {
        bool IsAvailable() const override { return false; }
        bool RequestClose() override
        {
            ++closes;
            return true;
        }
        int closes = 0;
    } host;
    platform::InstanceMessenger mainWindow(2009, platform::InstanceMessenger::DefaultFolder());
    RunningCopies itsCopies;
    InstanceMessages handling(mainWindow, itsCopies, host);
    copies.Add(2009);

    EXPECT_EQ(Shutdown(), UpdaterMessages::ShutdownOutcome::Busy);
    EXPECT_EQ(host.closes, 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().icon, platform::MsgIcon::Critical);
}

// The real program, asked to close by the updater, answers and ends.
TEST_F(UpdaterMessagesTest, ARunningQuorvelAskedToCloseAnswersAndEnds)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), home.filePath(QStringLiteral("system")));
    // The same runtime folder as this process: the two programs see each other.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), qvtest::RuntimeFolder());

    QProcess quorvel;
    quorvel.setProcessEnvironment(environment);
    quorvel.start(QStringLiteral(QUORVEL_BINARY), {});
    ASSERT_TRUE(quorvel.waitForStarted());
    const int32_t pid = int32_t(quorvel.processId());
    const QString socket = platform::InstanceMessenger::DefaultFolder() + QLatin1Char('/') + QString::number(pid);
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(socket) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(socket)) << "the program listens";

    messages->AnnounceStart();
    QDeadlineTimer answered(30000);
    while (!copies.Contains(pid) && !answered.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(copies.Contains(pid)) << "the program answered the start announcement";

    EXPECT_EQ(Shutdown(), UpdaterMessages::ShutdownOutcome::Complete);
    EXPECT_TRUE(quorvel.waitForFinished(30000)) << "the program ends after agreeing";
    EXPECT_EQ(quorvel.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(asked.isEmpty());
}

// The real program, busy with a script run from the command line, refuses the
// updater's request and runs on.
TEST_F(UpdaterMessagesTest, ARunningQuorvelBusyWithAScriptAnswersBusyAndRunsOn)
{
    QTemporaryDir home;
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(qvtest::WriteProgramSettings(home, "<commsettings><Setting Name=\"TransmitPort\">TCP/IP:127.0.0.1:" +
                                                       QByteArray::number(printer.serverPort()) +
                                                       "</Setting></commsettings>"));
    const QString script = home.filePath(QStringLiteral("wait.qvc"));
    {
        FakeCollectionForm form;
        form.script = QStringLiteral("Start<SLEEP 60000>");
        clsQuorvelCollection collection;
        collection.SetForm(&form);
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(collection.GetSaveReadyData());
    }
    QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), qvtest::RuntimeFolder());

    QProcess quorvel;
    quorvel.setProcessEnvironment(environment);
    quorvel.start(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("-EXE"), QStringLiteral("-FILE"), script});
    ASSERT_TRUE(quorvel.waitForStarted());
    // The script's first bytes tell that the run is under way.
    ASSERT_TRUE(printer.waitForNewConnection(30000));
    QTcpSocket* peer = printer.nextPendingConnection();
    QByteArray received;
    QDeadlineTimer running(30000);
    while (received != "Start" && !running.hasExpired()) {
        peer->waitForReadyRead(20);
        received += peer->readAll();
    }
    ASSERT_EQ(received, "Start") << "the run reached the printer";
    const auto pid = int32_t(quorvel.processId());

    messages->AnnounceStart();
    QDeadlineTimer answered(30000);
    while (!copies.Contains(pid) && !answered.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(copies.Contains(pid)) << "the program answered the start announcement";

    EXPECT_EQ(Shutdown(), UpdaterMessages::ShutdownOutcome::Busy);
    EXPECT_FALSE(quorvel.waitForFinished(500)) << "a busy program runs on";
    quorvel.kill();
    quorvel.waitForFinished();
}
