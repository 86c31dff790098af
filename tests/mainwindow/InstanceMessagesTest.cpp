#include "mainwindow/InstanceMessages.h"
#include "core/FileHandOff.h"
#include "core/QVMessages.h"
#include "core/RunningCopies.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "mainwindow/InstanceMessagesHost.h"
#include "platform/InstanceMessenger.h"

#include "support/PortTestSupport.h"
#include "support/QtPrinters.h"
#include "support/StaleSocket.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::InstanceMessenger;
using porttest::WaitUntil;

class FakeMainWindow : public InstanceMessagesHost {
public:
    bool IsAvailable() const override { return available; }
    bool RequestClose() override
    {
        ++closeRequests;
        return closes;
    }

    bool available = true;
    bool closes = true;
    int closeRequests = 0;
};

// One running copy of the program as far as its messages go.
struct RunningCopy {
    RunningCopy(int32_t identifier, const QString& folder)
        : messenger(identifier, folder),
          messages(messenger, quorvels, window)
    {
    }
    int32_t Id() const { return messenger.Identifier(); }

    InstanceMessenger messenger;
    RunningCopies quorvels;
    FakeMainWindow window;
    InstanceMessages messages;
};

class InstanceMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(folder).removeRecursively();
        CreateGlobals();
        Globals()->objSettings = std::make_shared<clsSettings>();
        Globals()->objSettings->CreateNewInstance = false;
    }
    void TearDown() override { ReleaseGlobals(); }

    // Starts a copy without a file, as the first copy of a session starts.
    std::unique_ptr<RunningCopy> Start(int32_t identifier)
    {
        auto copy = std::make_unique<RunningCopy>(identifier, folder);
        EXPECT_FALSE(FileHandOff::HandOffToRunningInstance(QString(), copy->messenger, copy->quorvels));
        EXPECT_TRUE(WaitUntil([&] { return copy->quorvels.Contains(identifier); })) << "it hears its own start";
        return copy;
    }

    bool HandOff(RunningCopy& copy, const QString& file)
    {
        return FileHandOff::HandOffToRunningInstance(file, copy.messenger, copy.quorvels);
    }

    const QString folder = InstanceMessenger::DefaultFolder();
    const QString file = QStringLiteral("/home/ann/Label-Tests/Ünïcode 7.qvc");
};

TEST(QuorvelCollectionTest, KeysAndArrivalOrder)
{
    RunningCopies list;
    EXPECT_EQ(RunningCopies::Key(4711), QStringLiteral("HWND4711"));
    EXPECT_TRUE(list.Add(30));
    EXPECT_TRUE(list.Add(10));
    EXPECT_FALSE(list.Add(30)) << "each copy once";
    EXPECT_TRUE(list.Add(20));
    list.Remove(10);
    list.Remove(99);
    EXPECT_EQ(list.Handles(), (QList<int32_t>{30, 20}));
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(InstanceMessagesTest, TheRunningCopyTakesTheFileAndTheNewOneEnds)
{
    const std::unique_ptr<RunningCopy> running = Start(1001);
    RunningCopy starting(1002, folder);

    EXPECT_TRUE(HandOff(starting, file));

    const QList<clsCopyOpObject> pending = running->messages.TakePendingOperations();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().ID, qvcdOpenFile);
    EXPECT_EQ(pending.first().Data.size(), 2 * file.size());
    EXPECT_EQ(pending.first().AsString(), file);
    EXPECT_TRUE(running->messages.TakePendingOperations().isEmpty());
    EXPECT_EQ(running->quorvels.Handles(), (QList<int32_t>{1001, 1002}));
    EXPECT_EQ(starting.quorvels.Count(), 2) << "both copies answered the start";
}

TEST_F(InstanceMessagesTest, StartsThatKeepTheirFileAnnounceThemselvesOnly)
{
    const std::unique_ptr<RunningCopy> running = Start(1001);

    RunningCopy alone(1003, folder + QStringLiteral("-other"));
    EXPECT_FALSE(HandOff(alone, file)) << "no other copy";
    EXPECT_EQ(alone.quorvels.Handles(), QList<int32_t>{1003});

    Globals()->objSettings->CreateNewInstance = true;
    RunningCopy own(1002, folder);
    EXPECT_FALSE(HandOff(own, file));
    EXPECT_TRUE(WaitUntil([&] { return running->quorvels.Contains(1002); })) << "the start is announced";
    EXPECT_TRUE(running->messages.TakePendingOperations().isEmpty());
}

TEST_F(InstanceMessagesTest, AFirstEntryThatIsNoLiveCopyEndsTheHandOff)
{
    const std::unique_ptr<RunningCopy> running = Start(1001);
    // An updater: it answers the start like a copy, but not the ping.
    InstanceMessenger updater(1009, folder);
    QObject::connect(&updater, &InstanceMessenger::QVMessageReceived, &updater,
                     [&](int32_t ID, int32_t sender, int32_t* answer) {
                         if (ID == qvmStarted)
                             (void)updater.SendQVMessage(qvmPresent, sender);
                         if (ID == qvmPing)
                             *answer = 1;
                     });
    RunningCopy starting(1002, folder);
    starting.quorvels.Add(1009);

    EXPECT_FALSE(HandOff(starting, file));
    EXPECT_EQ(starting.quorvels.Count(), 3);
    EXPECT_EQ(starting.quorvels.Handles().first(), 1009);
    EXPECT_TRUE(running->messages.TakePendingOperations().isEmpty()) << "the live copy later in the list is not tried";
}

TEST_F(InstanceMessagesTest, AnEndedCopyTakesNothingAndItsSocketGoes)
{
    QDir().mkpath(folder);
    const QString stale = folder + QStringLiteral("/1005");
    ASSERT_TRUE(qvtest::LeaveStaleSocket(stale));

    RunningCopy starting(1002, folder);
    // Listed, but ended since.
    starting.quorvels.Add(1006);
    EXPECT_EQ(FileHandOff::PingInstance(starting.messenger, 1006), 0);
    EXPECT_FALSE(HandOff(starting, file));
    EXPECT_FALSE(QFile::exists(stale));
}

TEST_F(InstanceMessagesTest, FilesAreTakenOnlyFromListedCopies)
{
    const std::unique_ptr<RunningCopy> running = Start(1001);
    InstanceMessenger stranger(1007, folder);

    EXPECT_TRUE(stranger.SendQVCopyDataString(qvcdOpenFile, file, 1001)) << "delivered";
    EXPECT_TRUE(running->messages.TakePendingOperations().isEmpty()) << "but ignored";

    running->quorvels.Add(1007);
    EXPECT_TRUE(stranger.SendQVCopyDataString(qvcdOpenFile + 1, file, 1001));
    EXPECT_TRUE(stranger.SendQVCopyDataString(qvcdOpenFile, QStringLiteral("first"), 1001));
    EXPECT_TRUE(stranger.SendQVCopyDataString(qvcdOpenFile, QStringLiteral("second"), 1001));
    const QList<clsCopyOpObject> pending = running->messages.TakePendingOperations();
    ASSERT_EQ(pending.size(), 2) << "other kinds are not files";
    EXPECT_EQ(pending[0].AsString(), QStringLiteral("first"));
    EXPECT_EQ(pending[1].AsString(), QStringLiteral("second"));
}

TEST_F(InstanceMessagesTest, ShutdownRequestsAndPingsAreAnswered)
{
    const std::unique_ptr<RunningCopy> running = Start(1001);
    InstanceMessenger updater(1009, folder);
    const struct {
        bool available, closes;
        int32_t answer;
        int closeRequests;
    } cases[] = {
        {false, true, qvsrBusy, 0},
        {true, false, qvsrCancelled, 1},
        {true, true, qvsrClosing, 1},
    };
    for (const auto& item : cases) {
        running->window = FakeMainWindow{};
        running->window.available = item.available;
        running->window.closes = item.closes;
        EXPECT_EQ(updater.SendLockingQVMessage(qvmShutdownRequest, 1001), item.answer);
        EXPECT_EQ(running->window.closeRequests, item.closeRequests);
        EXPECT_EQ(FileHandOff::PingInstance(updater, 1001), qvPingAnswer) << "also while the window takes no input";
    }
}

TEST_F(InstanceMessagesTest, ASettingsChangeIsReadAgainAndAnnounced)
{
    const std::unique_ptr<RunningCopy> running = Start(1001);
    int reloads = 0;
    QObject::connect(&running->messages, &InstanceMessages::SettingsReloaded, [&] { ++reloads; });
    InstanceMessenger updater(1009, folder);
    (void)updater.SendLockingQVMessage(qvmSettingsChanged, 1001);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(Globals()->objXMLSettings) << "the settings document was read";
}

TEST_F(InstanceMessagesTest, ExitsAreToldToTheOthersAndForgotten)
{
    const std::unique_ptr<RunningCopy> first = Start(1001);
    const std::unique_ptr<RunningCopy> second = Start(1002);
    ASSERT_TRUE(WaitUntil([&] { return first->quorvels.Count() == 2 && second->quorvels.Count() == 2; }));

    second->messenger.StopListening();
    second->messages.NotifyOtherQuorvels(qvmExiting);
    EXPECT_TRUE(WaitUntil([&] { return first->quorvels.Handles() == QList<int32_t>{1001}; }));
}

} // namespace
