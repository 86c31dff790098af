// Status enquiries, status polls and the fixed-table transfers against a
// network printer on loopback with canned replies.

#include "printer/FixedParameterFiles.h"
#include "printer/StatusEnquiries.h"
#include "status/FixedParameterTransfer.h"
#include "status/PollStatus.h"
#include "status/StatusEnquiry.h"

#include "script/clsScriptProcessor.h"
#include "support/ConnectionFixture.h"
#include "support/EnquiryPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qvtest::EnquiryPrinter;

namespace {

// The longest a silent or slow printer may hold an exchange up.
constexpr qint64 kExchangeLimitMs = 8000;

} // namespace

class StatusExchangeTest : public ConnectionFixture {
protected:
    void Use(EnquiryPrinter& printer) { UsePort(printer.Port(), true); }
    StatusEnquiry::Outcome Ask(const QString& command, int32_t family, int32_t delayMs = 20)
    {
        StatusEnquiry enquiry(*connection, interpreter);
        const auto outcome = enquiry.Run(command, nullptr, family, delayMs);
        reply = enquiry.LastReply();
        sent = enquiry.CurrentEnquiry();
        message = enquiry.ConversionMessage();
        return outcome;
    }
    clsScriptProcessor interpreter;
    QByteArray reply;
    QByteArray sent;
    QString message;
};

TEST_F(StatusExchangeTest, EveryListedEnquiryGoesOutAsItsBytes)
{
    struct Case {
        int32_t family;
        const char* command;
        QByteArray bytes;
    };
    const Case cases[] = {
        {2, "<ESC><ENQ><1>", QByteArray("\x1b\x05\x01", 3)},
        {2, "<ESC><ENQ><10>", QByteArray("\x1b\x05\x0a", 3)},
        {5, "<ESC><ENQ>=?", QByteArray("\x1b\x05=?", 4)},
        {9, "<ESC><ENQ>P<0>", QByteArray("\x1b\x05P\x00", 4)},
        {5, "<ESC>R<10><212><1><ESC>R<10><213><1>", QByteArray("\x1bR\x0a\xd4\x01\x1bR\x0a\xd5\x01", 10)},
        {6, "!U<CR><LF>", QByteArray("!C\r\n!U\r\n")},
        {10, "!S P 0 1<CR><LF>", QByteArray("!C\r\n!S P 0 1\r\n")},
        {11, "<ESC><ENQ><5><3>", QByteArray("\x1b\x05\x05\x03", 4)},
        {0, "<ESC><ENQ><58>", QByteArray("\x1b\x05:", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EnquiryPrinter printer({{c.bytes, QByteArrayLiteral("\x12\x34")}});
        Use(printer);
        EXPECT_EQ(Ask(QString::fromLatin1(c.command), c.family), StatusEnquiry::Outcome::Reply);
        EXPECT_EQ(printer.Received(), c.bytes);
        EXPECT_EQ(reply, QByteArrayLiteral("\x12\x34"));
        EXPECT_FALSE(sent.startsWith("!C\r\n")) << "the decoder sees the enquiry without the prefix";
        connection->ClosePorts(false);
    }
}

TEST_F(StatusExchangeTest, EveryEntryOfEveryFamilyConverts)
{
    for (int32_t family = 0; family <= 12; ++family)
        for (const QString& entry : StatusEnquiries::EntriesFor(family, 0x80)) {
            const QString command = StatusEnquiries::CommandOf(entry);
            if (entry == StatusEnquiries::kCustomEntry || StatusEnquiries::PlaceholderName(command))
                continue;
            int32_t status = 0;
            int32_t length = 0;
            int32_t loops = 1;
            const QByteArray bytes = interpreter.SimpleIn(command, nullptr, status, length, loops, 0);
            EXPECT_EQ(status, 0) << entry.toStdString();
            EXPECT_FALSE(bytes.isEmpty()) << entry.toStdString();
        }
}

TEST_F(StatusExchangeTest, SilenceGarbageAndFloodsEndWithinTheTimeLimit)
{
    struct Case {
        const char* what;
        QByteArray answer;
        StatusEnquiry::Outcome outcome;
        qsizetype size;
    };
    const Case cases[] = {
        {"silence", QByteArray(), StatusEnquiry::Outcome::NoData, 0},
        {"garbage", QByteArray("\xff\x00\x1b<>:", 7), StatusEnquiry::Outcome::Reply, 7},
        {"flood", QByteArray(100000, 'x'), StatusEnquiry::Outcome::Reply, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnquiryPrinter printer({{QByteArray("\x1b\x05\x06", 3), c.answer}});
        Use(printer);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(Ask(QStringLiteral("<ESC><ENQ><6>"), 2), c.outcome);
        EXPECT_LT(clock.elapsed(), kExchangeLimitMs);
        EXPECT_EQ(reply.size(), c.size);
        connection->ClosePorts(false);
    }
}

TEST_F(StatusExchangeTest, ARejectedOrCancelledEnquirySendsNothing)
{
    EnquiryPrinter printer({});
    Use(printer);
    EXPECT_EQ(Ask(QStringLiteral("<ESC><NOSUCHNAME>"), 2), StatusEnquiry::Outcome::NotConverted);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Could not convert the query into to binary format. (")));
    EXPECT_TRUE(message.endsWith(QStringLiteral(").")));
    connection->RequestCancelPrint();
    EXPECT_EQ(Ask(QStringLiteral("<ESC><ENQ><1>"), 2), StatusEnquiry::Outcome::Cancelled);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_FALSE(connection->CancelPrint());
    EXPECT_TRUE(printer.Received().isEmpty());
}

TEST_F(StatusExchangeTest, APollReadsTwoBytesAndAShortReplyIsNone)
{
    struct Case {
        int32_t family;
        QByteArray enquiry;
        QByteArray answer;
        PollReply::Kind outcome;
        QByteArray received;
    };
    const QByteArray report("\x1b\x05\x06", 3);
    const Case cases[] = {
        {9, report, QByteArray("\x80\x01", 2), PollReply::Read, report},
        {8, report, QByteArray("\x12\x34\x56", 3), PollReply::Read, report},
        {6, QByteArray("!S\r\n"), QByteArray("\x41\xff", 2), PollReply::Read, QByteArray("!C\r\n!S\r\n")},
        {4, report, QByteArray("\x80", 1), PollReply::NoReply, report},
        {2, report, QByteArray(), PollReply::NoReply, report},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        EnquiryPrinter printer({{c.enquiry, c.answer}});
        Use(printer);
        QElapsedTimer clock;
        clock.start();
        const PollReply poll = PollPrinterStatus(*connection, *PollStatusGroups::GroupFor(c.family));
        EXPECT_LT(clock.elapsed(), kExchangeLimitMs);
        EXPECT_EQ(poll.Outcome, c.outcome);
        EXPECT_EQ(printer.Received(), c.received);
        if (c.outcome == PollReply::Read) {
            EXPECT_EQ(poll.First, uint8_t(c.answer.at(0)));
            EXPECT_EQ(poll.Second, uint8_t(c.answer.at(1)));
        }
        connection->ClosePorts(false);
    }
}

TEST_F(StatusExchangeTest, RetrieveAllTakesAWholeReplyOnly)
{
    FixedParameterState state;
    state.SetNewFirmware(true);
    QByteArray answer;
    for (int number = 1; number <= 46; ++number)
        answer.append(char(number + 100));
    {
        EnquiryPrinter printer({{FixedParameterFiles::kEnquiry, answer.left(45)}});
        Use(printer);
        EXPECT_EQ(FixedParameterTransfer::RetrieveAll(*connection, state),
                  FixedParameterTransfer::Retrieved::ShortReply);
        EXPECT_EQ(state.Value(1), 80) << "a short reply changes nothing";
        connection->ClosePorts(false);
    }
    EnquiryPrinter printer({{FixedParameterFiles::kEnquiry, answer + QByteArray("\x07\x07", 2)}});
    Use(printer);
    EXPECT_EQ(FixedParameterTransfer::RetrieveAll(*connection, state), FixedParameterTransfer::Retrieved::Done);
    EXPECT_EQ(printer.Received(), FixedParameterFiles::kEnquiry);
    EXPECT_EQ(state.Value(1), 101);
    EXPECT_EQ(state.Choice(46), 146);
    EXPECT_EQ(state.Value(47), 0) << "parameters beyond the list are not touched";
    EXPECT_EQ(state.Choice(47), -1);
}

TEST_F(StatusExchangeTest, UploadAllSendsTheBlockAndLeavesANetworkPortAlone)
{
    EnquiryPrinter printer({});
    Use(printer);
    FixedParameterState state;
    ASSERT_TRUE(FixedParameterTransfer::UploadAll(*connection, state));
    state.Pick(6, 4);
    FixedParameterTransfer::FollowBaudRate(*connection, state);
    ASSERT_TRUE(WaitFor([&] { return printer.Received().size() >= 44; }));
    const QByteArray block = printer.Received();
    EXPECT_EQ(block, FixedParameterFiles::ParameterBlock(FixedParameterState().bytCurrentValues(), 41, false));
    EXPECT_EQ(connection->CommSettings->BaudRate(), 9600);
}

TEST_F(StatusExchangeTest, TheBatchExportWritesBothFilesOrNone)
{
    QTemporaryDir folder;
    const QString batch = folder.filePath(QStringLiteral("send.bat"));
    FixedParameterState state;
    EXPECT_TRUE(FixedParameterTransfer::ExportBatch(batch, QStringLiteral("COM1 & del *"), state));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    EXPECT_FALSE(FixedParameterTransfer::ExportBatch(batch, QStringLiteral("LPT1"), state));
    QFile line(batch);
    ASSERT_TRUE(line.open(QIODevice::ReadOnly));
    EXPECT_EQ(line.readAll(), QByteArray("copy /B data.dat LPT1:"));
    QFile data(folder.filePath(QStringLiteral("data.dat")));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.readAll(), FixedParameterFiles::ParameterBlock(state.bytCurrentValues(), 41, false));
}
