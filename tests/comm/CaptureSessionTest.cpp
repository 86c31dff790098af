// The capture of a printer's replies into a file, against a pseudo-terminal
// printer: the file holds the bytes exactly, folders are made, and a full
// disk is a clear failure.

#include "comm/CaptureSession.h"

#include "platform/SystemErrors.h"
#include "support/ConnectionFixture.h"
#include "support/PseudoTerminal.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    session.Stop();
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
        session.Stop();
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

TEST_F(CaptureSessionTest, AFullDiskEndsTheCaptureWithItsErrorNumber)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "this system has no /dev/full";
    CaptureSession session(*connection);
    int32_t error = 0;
    ASSERT_TRUE(session.Open(QStringLiteral("/dev/full"), true, error)) << error;
    ASSERT_TRUE(session.Send("?"));
    printer.Write("lost");
    EXPECT_TRUE(WaitFor([&] { return !session.Step(error); }));
    EXPECT_EQ(error, platform::ERROR_DISK_FULL);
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
