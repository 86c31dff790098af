// The upload transfer against a printer on a pseudo-terminal: whole data in
// blocks, the progress after each, a cancel between blocks, and failures that
// end the transfer as failures.

#include "maintenance/upload/UploadTransfer.h"

#include "support/ConnectionFixture.h"
#include "support/PseudoTerminal.h"

#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>

#include <gmock/gmock.h>

namespace {

QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

} // namespace

class UploadTransferTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ASSERT_FALSE(printer.SlavePath().isEmpty());
        ASSERT_TRUE(printer.MakeRaw());
        UsePort(printer.SlavePath(), true);
        ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    }
    UploadTransfer Transfer() { return UploadTransfer(*connection); }
    UploadTransfer::Observer Recording()
    {
        return {[this](qint64 sent) { progress << sent; }, [this] { ++idles; }};
    }

    porttest::PseudoTerminal printer;
    QList<qint64> progress;
    int idles = 0;
};

TEST_F(UploadTransferTest, StoredDataArrivesWholeInBlocksWithTheProgressOfEach)
{
    const struct {
        qsizetype size;
        int32_t blockSize;
        QList<qint64> progress;
    } cases[] = {
        {10, 4, {4, 8, 10}},
        {8, 4, {4, 8}},
        {3, 0, {1, 2, 3}},
        {0, 4, {}},
    };
    for (const auto& c : cases) {
        progress.clear();
        const QByteArray data = Pattern(c.size);
        EXPECT_EQ(Transfer().SendData(data, c.blockSize, Recording()), UploadTransfer::Outcome::Complete);
        EXPECT_THAT(progress, ::testing::ElementsAreArray(c.progress)) << c.size;
        EXPECT_EQ(printer.Read(c.size), data) << c.size;
    }
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(UploadTransferTest, AFileIsSentFromDiskUpToItsSize)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    const QByteArray data = Pattern(5000);
    ASSERT_EQ(file.write(data), data.size());
    ASSERT_TRUE(file.seek(0));
    EXPECT_EQ(Transfer().SendFile(file, data.size(), 1024, Recording()), UploadTransfer::Outcome::Complete);
    EXPECT_EQ(progress, QList<qint64>({1024, 2048, 3072, 4096, 5000}));
    EXPECT_EQ(printer.Read(data.size()), data);

    // A file that ends before its size was read is a failure, not a short success.
    ASSERT_TRUE(file.seek(4000));
    progress.clear();
    EXPECT_EQ(Transfer().SendFile(file, data.size(), 1024, Recording()), UploadTransfer::Outcome::ReadFailed);
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(printer.ReadAvailable(), QByteArray()) << "a short block is not sent";
}

TEST_F(UploadTransferTest, ACancelStopsBetweenBlocksAndIsCleared)
{
    const QByteArray data = Pattern(12);
    UploadTransfer::Observer observer = Recording();
    observer.progress = [&](qint64 sent) {
        progress << sent;
        connection->RequestCancelPrint();
    };
    EXPECT_EQ(Transfer().SendData(data, 4, observer), UploadTransfer::Outcome::Cancelled);
    EXPECT_EQ(progress, QList<qint64>({4}));
    EXPECT_EQ(printer.Read(4), data.left(4)) << "the block under way is finished";
    EXPECT_EQ(printer.ReadAvailable(), QByteArray()) << "no other block follows";
    EXPECT_FALSE(connection->CancelPrint());

    progress.clear();
    connection->RequestCancelPrint();
    EXPECT_EQ(Transfer().SendData(data, 4, Recording()), UploadTransfer::Outcome::Cancelled);
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(printer.ReadAvailable(), QByteArray()) << "a cancel before the first block sends nothing";
    EXPECT_FALSE(connection->CancelPrint());
    EXPECT_GT(idles, 0);
}

// The user's stop while a block waits on a printer that takes nothing more
// ends the transfer as cancelled: no failure is asked about or reported.
TEST_F(UploadTransferTest, AStopWhileABlockWaitsOnThePrinterIsACancelNotAFailure)
{
    UploadTransfer transfer = Transfer();
    QTimer::singleShot(100, [&] { transfer.Cancel(); });
    EXPECT_EQ(transfer.SendData(Pattern(16 << 20), 1 << 20, Recording()), UploadTransfer::Outcome::Cancelled);
    EXPECT_TRUE(asked.isEmpty()) << asked.value(0).text.toStdString();
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(UploadTransferTest, AWriteThePrinterDoesNotTakeEndsTheTransferAsFailed)
{
    printer.CloseMaster();
    ASSERT_TRUE(WaitFor([&] { return !connection->bolPortIsOpen || statusChanges > 0; }));
    answers = {platform::vbCancel, platform::vbCancel, platform::vbCancel};
    EXPECT_EQ(Transfer().SendData(Pattern(12), 4, Recording()), UploadTransfer::Outcome::WriteFailed);
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_FALSE(connection->CancelPrint());
    EXPECT_EQ(UploadTransfer::ResultCode(UploadTransfer::Outcome::WriteFailed), 4);
}

TEST(UploadTransferFigures, ResultsProgressAndFollowUps)
{
    EXPECT_EQ(UploadTransfer::ResultCode(UploadTransfer::Outcome::Complete), 0);
    EXPECT_EQ(UploadTransfer::ResultCode(UploadTransfer::Outcome::Cancelled), 2);
    EXPECT_EQ(UploadTransfer::ResultCode(UploadTransfer::Outcome::ReadFailed), 4);

    const struct {
        qint64 sent, total;
        int32_t position;
    } positions[] = {{0, 100, 0},
                     {4, 100, 0},
                     {5, 100, 1},
                     {99, 100, 21},
                     {100, 100, 22},
                     {0, 0, 0},
                     {3000000000LL, 3000000000LL, 22}};
    for (const auto& p : positions)
        EXPECT_EQ(UploadTransfer::ProgressPosition(p.sent, p.total), p.position) << p.sent << "/" << p.total;

    EXPECT_EQ(UploadTransfer::ByteCountText(0), QStringLiteral(" bytes"));
    QString digits = UploadTransfer::ByteCountText(1234567);
    digits.remove(QRegularExpression(QStringLiteral("[^0-9 a-z]")));
    EXPECT_EQ(digits, QStringLiteral("1234567 bytes"));

    using F = UploadTransfer::FollowUp;
    const struct {
        bool interactive, boxVisible;
        const char* kind;
        int32_t family;
        F followUp;
    } cases[] = {
        {true, true, "Firmware", 11, F::AfterLoadCheck}, {true, true, "Font", 4, F::AfterLoadCheck},
        {true, true, "Raw Data", 11, F::None},           {false, true, "Firmware", 11, F::None},
        {true, false, "Firmware", 11, F::None},          {true, true, "Firmware", 10, F::LoadMonitoring},
        {true, true, "Raw Data", 10, F::LoadMonitoring}, {false, false, "Font", 10, F::LoadMonitoring},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UploadTransfer::FollowUpAfter(c.interactive, c.boxVisible, QString::fromLatin1(c.kind), c.family),
                  c.followUp)
            << c.kind << c.family;
}
