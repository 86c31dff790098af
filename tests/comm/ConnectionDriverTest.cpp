// The connection object on printer drivers: a spooler of the test's own with a
// raw queue that prints to a listener on loopback.

#include "support/ConnectionFixture.h"

#include "PrivateSpooler.h"

#include <QTcpServer>
#include <QTcpSocket>

class ConnectionDriverTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
        QObject::connect(&printer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = printer.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { received += socket->readAll(); });
        });
        const QString why = spooler.Start();
        if (!why.isEmpty())
            GTEST_SKIP() << "no private print spooler: " << why.toStdString();
        ASSERT_TRUE(spooler.AddRawQueue("qvtest", QStringLiteral("socket://127.0.0.1:%1").arg(printer.serverPort())));
    }

    // The titles of the queue's jobs, finished ones included.
    static QStringList JobTitles()
    {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "qvtest", 0, CUPS_WHICHJOBS_ALL);
        QStringList titles;
        for (int i = 0; i < count; ++i)
            titles.append(QString::fromUtf8(jobs[i].title));
        cupsFreeJobs(count, jobs);
        return titles;
    }

    QTcpServer printer;
    QByteArray received;
    PrivateSpooler spooler;
};

TEST_F(ConnectionDriverTest, TransmitsTheBytesAsOneRawJobToTheQueue)
{
    EXPECT_TRUE(connection->strCreatePortsList(false, false, false, false, true, true, false)
                    .startsWith(QStringLiteral("DRIVER: qvtest")));

    UsePort(QStringLiteral("DRIVER: qvtest"), true);
    QByteArray job("\x1b@\x1d\x56\x00 every byte \r\n", 20);
    for (int value = 0; value < 256; ++value)
        job.append(char(value));
    ASSERT_EQ(connection->WriteDataByt(job, int32_t(job.size()), false, false), 0);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceDriver);
    EXPECT_EQ(connection->BytesWritten, job.size());
    EXPECT_TRUE(WaitFor([&] { return received.size() >= job.size(); }, 20000));
    EXPECT_EQ(received, job);
    EXPECT_EQ(JobTitles(), QStringList{"Quorvel Driver Printout"});
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ConnectionDriverTest, AStoppedQueueAsksAndAMissingOneIsReported)
{
    ASSERT_TRUE(spooler.StopQueue("qvtest"));
    UsePort(QStringLiteral("DRIVER: qvtest"), true);
    answers = {platform::vbAbort};
    EXPECT_EQ(connection->WriteDataByt("held", 4, false, false), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "Quorvel - Printer Driver Offline");
    EXPECT_EQ(asked[0].buttons, platform::MsgButtons::AbortRetryIgnore);
    EXPECT_TRUE(connection->CancelPrint);

    // Retry looks again eleven times without asking, then asks again; Ignore
    // opens the port, and the block is checked once more before it goes.
    connection->ResetCancelPrint();
    asked.clear();
    answers = {platform::vbRetry, platform::vbIgnore, platform::vbIgnore};
    EXPECT_EQ(connection->WriteDataByt("held", 4, false, false), 0);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(JobTitles().size(), 1) << "the job waits in the stopped queue";

    asked.clear();
    UsePort(QStringLiteral("DRIVER: gone"), false);
    EXPECT_EQ(connection->WriteDataByt("lost", 4, false, false), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "Quorvel - Cannot Locate Specified Driver");
}

TEST_F(ConnectionDriverTest, ASpoolerThatIsDownFailsAtOnceWithoutCountingTheBlock)
{
    UsePort(QStringLiteral("DRIVER: qvtest"), true);
    spooler.Stop();
    cupsSetServer(QFile::encodeName(QDir::tempPath() + "/no-such-spooler/cups.sock").constData());
    EXPECT_TRUE(connection->strCreatePortsList(false, false, false, false, false, true, false).isEmpty());
    EXPECT_EQ(connection->WriteDataByt("down", 4, false, false), 1);
    EXPECT_EQ(connection->BytesWritten, 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "Quorvel - Cannot Locate Specified Driver");
    cupsSetServer(nullptr);
}
