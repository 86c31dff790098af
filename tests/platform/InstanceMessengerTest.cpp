#include "platform/InstanceMessenger.h"
#include "platform/InstanceFrame.h"
#include "platform/PrivateSocketFolder.h"

#include "support/PortTestSupport.h"
#include "support/QtPrinters.h"
#include "support/StaleSocket.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::InstanceFrame;
using platform::InstanceFrameReader;
using platform::InstanceMessenger;
using porttest::WaitUntil;

QByteArray U32(uint32_t value) { return QByteArray::fromHex(QByteArray::number(value, 16).rightJustified(8, '0')); }

mode_t ModeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// ---- wire format ----------------------------------------------------------

TEST(InstanceFrameTest, FramesSurviveTheTripInPiecesAndTogether)
{
    const QList<InstanceFrame> frames = {
        {InstanceFrame::Type::Message, 0, 4711, 13, {}},
        {InstanceFrame::Type::Answer, 9, 12, -2, {}},
        {InstanceFrame::Type::CopyData, 3, 65536, 17, QByteArray("a\0b\0", 4)},
        {InstanceFrame::Type::CopyData, 4, 1, 17, {}},
    };
    QByteArray stream;
    for (const InstanceFrame& frame : frames)
        stream += frame.Encode();

    for (int chunk : {1, 7, int(stream.size())}) {
        InstanceFrameReader reader;
        QList<InstanceFrame> read;
        for (qsizetype at = 0; at < stream.size(); at += chunk) {
            reader.Append(stream.mid(at, chunk));
            InstanceFrame frame;
            while (reader.Next(frame) == InstanceFrameReader::Status::Ready)
                read.append(frame);
        }
        ASSERT_EQ(read.size(), frames.size()) << "chunk " << chunk;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(read[i].type, frames[i].type);
            EXPECT_EQ(read[i].requestNumber, frames[i].requestNumber);
            EXPECT_EQ(read[i].sender, frames[i].sender);
            EXPECT_EQ(read[i].value, frames[i].value);
            EXPECT_EQ(read[i].data, frames[i].data);
        }
    }
}

TEST(InstanceFrameTest, DamagedFramesAreRefusedForGood)
{
    const QByteArray header = QByteArray(1, char(1)) + U32(0) + U32(1) + U32(13);
    const QByteArray copyHeader = QByteArray(1, char(2)) + U32(0) + U32(1) + U32(17);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"length beyond the limit", U32(InstanceFrame::MaxPayload + 1)},
        {"huge length", U32(0xFFFFFFFF)},
        {"length shorter than a header", U32(4) + U32(0)},
        {"unknown type", U32(13) + QByteArray(1, char(9)) + header.mid(1)},
        {"message with extra bytes", U32(14) + header + "x"},
        {"copy data longer than its frame", U32(21) + copyHeader + U32(10) + "abcd"},
        {"copy data shorter than its frame", U32(21) + copyHeader + U32(2) + "abcd"},
    };
    for (const auto& item : cases) {
        InstanceFrameReader reader;
        reader.Append(item.bytes);
        InstanceFrame frame;
        EXPECT_EQ(reader.Next(frame), InstanceFrameReader::Status::Damaged) << item.what;
        reader.Append(InstanceFrame{}.Encode());
        EXPECT_EQ(reader.Next(frame), InstanceFrameReader::Status::Damaged) << item.what << ": stays damaged";
    }
}

// ---- private folder and peer credentials ------------------------------------

TEST(PrivateSocketFolderTest, OnlyARealFolderOfThisUserIsTaken)
{
    QTemporaryDir root;
    const QString fresh = root.filePath(QStringLiteral("fresh"));
    ASSERT_TRUE(platform::PreparePrivateFolder(fresh));
    EXPECT_EQ(ModeOf(fresh), mode_t(0700));

    const QString loose = root.filePath(QStringLiteral("loose"));
    ASSERT_TRUE(QDir().mkpath(loose));
    ::chmod(QFile::encodeName(loose).constData(), 0777);
    ASSERT_TRUE(platform::PreparePrivateFolder(loose));
    EXPECT_EQ(ModeOf(loose), mode_t(0700)) << "rights are tightened";

    const QString link = root.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(fresh, link));
    EXPECT_FALSE(platform::PreparePrivateFolder(link)) << "a link in the folder's place is not followed";

    const QString file = root.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_FALSE(platform::PreparePrivateFolder(file));
    EXPECT_FALSE(platform::PreparePrivateFolder(root.filePath(QStringLiteral("missing/below"))));
}

// A peer of another user needs a second account to be real; the check itself
// is what such a connection meets.
TEST(PrivateSocketFolderTest, PeerCredentialsComeFromTheKernel)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    EXPECT_EQ(platform::PeerUserId(pair[0]), std::optional<uid_t>(::geteuid()));
    EXPECT_TRUE(platform::PeerIsThisUser(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_FALSE(platform::PeerUserId(pipeEnds[0]).has_value()) << "not a socket";
    EXPECT_FALSE(platform::PeerIsThisUser(pipeEnds[0]));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    EXPECT_FALSE(platform::PeerIsThisUser(-1));
}

// ---- messenger --------------------------------------------------------------

class InstanceMessengerTest : public ::testing::Test {
protected:
    void SetUp() override { QDir(folder).removeRecursively(); }

    // One socket per copy below the user's runtime folder.
    const QString folder = InstanceMessenger::DefaultFolder();
};

TEST_F(InstanceMessengerTest, SocketsLieInAPrivateFolderOfTheRuntimeFolder)
{
    EXPECT_EQ(folder, qvtest::RuntimeFolder() + QStringLiteral("/Quorvel"));
    InstanceMessenger copy(1001, folder);
    EXPECT_TRUE(copy.IsListening());
    EXPECT_EQ(ModeOf(folder), mode_t(0700));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/1001")));
    copy.StopListening();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/1001")));
    EXPECT_EQ(copy.SendLockingQVMessage(13, 1001), 0) << "a closed copy answers nothing";
}

TEST_F(InstanceMessengerTest, AnswersNotificationsAndCopyDataReachTheirTarget)
{
    InstanceMessenger first(1001, folder), second(1002, folder);
    QList<QList<int32_t>> received;
    QObject::connect(&second, &InstanceMessenger::QVMessageReceived, &second,
                     [&](int32_t ID, int32_t sender, int32_t* answer) {
                         received.append({ID, sender});
                         *answer = ID * 10;
                     });
    QList<QByteArray> copies;
    QObject::connect(&second, &InstanceMessenger::CopyDataReceived, &second,
                     [&](int32_t kind, const QByteArray& data, int32_t sender, int32_t*) {
                         EXPECT_EQ(kind, 17);
                         EXPECT_EQ(sender, 1001);
                         copies.append(data);
                     });

    EXPECT_EQ(first.SendLockingQVMessage(13, 1002), 130);
    EXPECT_TRUE(first.SendQVMessage(3, 1002));
    ASSERT_TRUE(WaitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (QList<QList<int32_t>>{{13, 1001}, {3, 1001}}));

    const QString name = QStringLiteral("/home/ann/Prüf-1.qvc");
    EXPECT_TRUE(first.SendQVCopyDataString(17, name, 1002)) << "taken, whatever the target answered";
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies.first(), QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2));

    EXPECT_FALSE(first.SendQVCopyDataString(17, QString(40000, QLatin1Char('x')), 1002)) << "beyond the limit";
    EXPECT_FALSE(first.SendQVCopyDataString(17, name, InstanceMessenger::BroadcastTarget));
    EXPECT_EQ(copies.size(), 1);
    EXPECT_EQ(first.SendLockingQVMessage(13, 1003), 0) << "no such copy";
    EXPECT_FALSE(first.SendQVMessage(13, 1003));
}

// The broadcast reaches the sender too, whose handler runs inside its own wait;
// what another copy sends back while handling it counts as received during the wait.
TEST_F(InstanceMessengerTest, BroadcastReachesEveryCopyAndTheRepliesAreInBeforeItReturns)
{
    InstanceMessenger first(1001, folder), second(1002, folder), third(1003, folder);
    QList<int32_t> heardByFirst;
    QObject::connect(&first, &InstanceMessenger::QVMessageReceived, &first,
                     [&](int32_t ID, int32_t sender, int32_t*) { heardByFirst.append(ID * 10000 + sender); });
    for (InstanceMessenger* other : {&second, &third})
        QObject::connect(other, &InstanceMessenger::QVMessageReceived, other,
                         [other](int32_t ID, int32_t sender, int32_t*) {
                             if (ID == 1)
                                 (void)other->SendQVMessage(0, sender);
                         });

    EXPECT_EQ(first.SendLockingQVMessage(1, InstanceMessenger::BroadcastTarget), 1);
    std::sort(heardByFirst.begin(), heardByFirst.end());
    EXPECT_EQ(heardByFirst, (QList<int32_t>{1002, 1003, 11001})) << "replies of both others and its own broadcast";
}

TEST_F(InstanceMessengerTest, SocketsOfEndedCopiesAreCleanedUp)
{
    InstanceMessenger copy(1001, folder);
    ASSERT_TRUE(qvtest::LeaveStaleSocket(folder + QStringLiteral("/1005")));
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/1005")));

    int heard = 0;
    QObject::connect(&copy, &InstanceMessenger::QVMessageReceived, &copy, [&] { ++heard; });
    EXPECT_EQ(copy.SendLockingQVMessage(1, InstanceMessenger::BroadcastTarget), 1);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/1005")));

    copy.StopListening();
    ASSERT_TRUE(qvtest::LeaveStaleSocket(folder + QStringLiteral("/1001")));
    InstanceMessenger restarted(1001, folder);
    EXPECT_TRUE(restarted.IsListening()) << "a leftover under its own identifier does not stop a new copy";
}

TEST_F(InstanceMessengerTest, SilentAndDamagingPeersDoNotHoldACopy)
{
    InstanceMessenger copy(1001, folder);
    int heard = 0;
    QObject::connect(&copy, &InstanceMessenger::QVMessageReceived, &copy, [&] { ++heard; });

    QLocalServer silent;
    ASSERT_TRUE(silent.listen(folder + QStringLiteral("/1009")));
    EXPECT_EQ(copy.SendLockingQVMessage(13, 1009, 200), 0) << "no answer within the limit";

    QLocalSocket damaging;
    damaging.connectToServer(folder + QStringLiteral("/1001"));
    ASSERT_TRUE(damaging.waitForConnected(1000));
    damaging.write(U32(0x7FFFFFFF) + QByteArray(64, 'x'));
    damaging.flush();
    EXPECT_TRUE(WaitUntil([&] { return damaging.state() == QLocalSocket::UnconnectedState; }))
        << "the copy drops a connection with a damaged length";
    EXPECT_EQ(heard, 0);
}

TEST_F(InstanceMessengerTest, AFolderThatCannotBeMadePrivateMeansNoMessages)
{
    QTemporaryDir elsewhere;
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    InstanceMessenger copy(1001, folder);
    EXPECT_FALSE(copy.IsListening());
    EXPECT_FALSE(copy.SendQVMessage(1, InstanceMessenger::BroadcastTarget));
    EXPECT_EQ(copy.SendLockingQVMessage(1, InstanceMessenger::BroadcastTarget), 0);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    QFile::remove(folder);
}

} // namespace
