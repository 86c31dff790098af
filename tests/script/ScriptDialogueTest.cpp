// Scripts that converse with a network printer on loopback: the request goes
// out, the reply comes back to the script, and only then the follow-up leaves.

#include "script/clsScriptProcessor.h"

#include "../comm/JumpingClock.h"
#include "FakeEditScriptForm.h"
#include "FakeStoredFiles.h"
#include "platform/BoundedWait.h"
#include "script/ScriptErrors.h"
#include "support/ConnectionFixture.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace script;

namespace {

const QByteArray kEnquiry("\x1b\x05\x01", 3);
const QByteArray kReply("\x15\x03", 2);

// A printer that answers the enquiry a little later, and notes what it had
// received when it answered.
class AnsweringPrinter {
public:
    explicit AnsweringPrinter(bool answers) : m_answers(answers)
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                received += socket->readAll();
                if (m_answers && !answered && received.contains(kEnquiry)) {
                    answered = true;
                    QTimer::singleShot(150, socket, [this, socket] {
                        receivedWhenAnswering = received;
                        socket->write(kReply);
                        socket->flush();
                    });
                }
            });
        });
    }
    QString Port() const { return QStringLiteral("TCP/IP:127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    QByteArray received;
    QByteArray receivedWhenAnswering;
    bool answered = false;

private:
    bool m_answers;
};

} // namespace

class ScriptDialogueTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        processor.setCommuncationsObject(connection.get());
        QObject::connect(connection.get(), &clsCommuncation::DataPost,
                         [this](const QByteArray& data, int32_t, const QString&) { panel += data; });
    }

    // The printer's connection is made before a test clock takes over the waits.
    void Connect(const AnsweringPrinter& printer)
    {
        UsePort(printer.Port(), true);
        ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    }

    int32_t Run(const QString& script)
    {
        form.text = script;
        return processor.FormIn(form, nullptr, clsScriptProcessor::RunOrdinary, false);
    }

    clsScriptProcessor processor;
    FakeEditScriptForm form;
    QByteArray panel;
};

TEST_F(ScriptDialogueTest, TheFollowUpLeavesOnlyAfterTheReplyCameBackToTheScript)
{
    // Whether the connection polls for unasked data or not, the reply is the script's.
    for (const bool polling : {true, false}) {
        AnsweringPrinter printer(true);
        UsePort(printer.Port(), true);
        connection->CommSettings->PollEnabled = polling;
        panel.clear();
        const int32_t status = Run(QStringLiteral("<ESC><ENQ><1><WAITFORDATA 5000><DECLARE @reply>"
                                                  "<SET @reply (COLLECT 5000 LEN 2)>"
                                                  "<IF (ISEQUAL @reply 0x1503)>PAPER OUT<ELSE>WRONG<ENDIF>"));
        EXPECT_EQ(status, 0) << "polling " << polling;
        ASSERT_TRUE(WaitFor([&] { return printer.received.endsWith("PAPER OUT"); }))
            << printer.received.toHex().constData();
        EXPECT_EQ(printer.receivedWhenAnswering, kEnquiry) << "nothing followed the enquiry before the reply";
        EXPECT_EQ(printer.received, kEnquiry + QByteArray("PAPER OUT"));
        EXPECT_TRUE(panel.isEmpty()) << "the reply went to the panel: " << panel.toHex().constData();
        connection->ClosePorts(true);
    }
}

TEST_F(ScriptDialogueTest, WithoutAReplyTheCheckEndsTheRunAfterTheReadTime)
{
    AnsweringPrinter printer(false);
    Connect(printer);
    JumpingClock clock;
    auto files = std::make_shared<RecordingStoredFiles>();
    files->Add(QStringLiteral("ack"), QByteArray(1, '\x06'));
    form.storedFiles = files;
    answers = {platform::vbOK};

    EXPECT_EQ(Run(QStringLiteral("<ESC><ENQ><1><CHECKRESULTABORT 'ack'>NEXT")), ErrCanceled);
    EXPECT_GE(clock.NowMs(), connection->GetCurrentReadTimeout());
    EXPECT_LT(clock.NowMs(), connection->GetCurrentReadTimeout() + 500);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().text,
              QStringLiteral("The script was aborted because the device replied incorrectly when asked for a "
                             "response.\r\nThe data returned was of the wrong length (device returned 0 bytes,1 bytes "
                             "were expected)."));
    EXPECT_EQ(asked.front().icon, platform::MsgIcon::Critical);
    ASSERT_TRUE(WaitFor([&] { return printer.received.size() >= kEnquiry.size(); }));
    EXPECT_EQ(printer.received, kEnquiry) << "nothing after the failed check";
}

TEST_F(ScriptDialogueTest, ACancelEndsEveryWaitAtOnce)
{
    const QString waits[] = {
        QStringLiteral("<WAITFORDATA 60000>"),
        QStringLiteral("<WAIT 600000>"),
        QStringLiteral("<COLLECT 600000>"),
        QStringLiteral("<COLLECT 600000 SINCELAST 10>"),
    };
    for (const QString& wait : waits) {
        AnsweringPrinter printer(false);
        Connect(printer);
        JumpingClock clock;
        clock.After(200, [this] { connection->RequestCancelPrint(); });
        EXPECT_EQ(Run(QStringLiteral("<ESC>") + wait + QStringLiteral("AFTER")), ErrCanceled) << wait.toStdString();
        EXPECT_LT(clock.NowMs(), 1000) << wait.toStdString();
        connection->ResetCancelPrint();
        connection->ClosePorts(true);
    }
}

TEST_F(ScriptDialogueTest, AWaitWithoutDataEndsAfterItsTimeWithoutError)
{
    AnsweringPrinter printer(false);
    Connect(printer);
    JumpingClock clock;
    EXPECT_EQ(Run(QStringLiteral("<DECLARE @r><SET @r (COLLECT 4000 LEN 2)><LEN @r><WAITFORDATA 3000>")), 0);
    EXPECT_GE(clock.NowMs(), 7000);
    EXPECT_LT(clock.NowMs(), 7500);
    ASSERT_TRUE(WaitFor([&] { return !printer.received.isEmpty(); }));
    EXPECT_EQ(printer.received, QByteArray(1, '\0')) << "the collected length, 0";
}

TEST_F(ScriptDialogueTest, ConfigSetStoresAtOnceAndRestorePutsTheCapturedValuesBack)
{
    UsePort(clsCommuncation::kEmulationMode, true);
    connection->CommSettings->BaudRate = 9600;
    EXPECT_EQ(Run(QStringLiteral("<CONFIGSET 'Retries' '3'>")), 0);
    EXPECT_EQ(connection->CommSettings->Retries(), 3);
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"Retries\">3</Setting>")))
        << SettingsFileText().toStdString();

    const QString before = SettingsFileText();
    EXPECT_EQ(Run(QStringLiteral("<CAPTURE><CONFIGSET 'BaudRate' '19200' 1><CONFIGSET 'Parity' 'Even' 1>"
                                 "<CONFIGSET 'SNMPRetries' '7' 1>")),
              0);
    EXPECT_NE(SettingsFileText(), before);
    EXPECT_EQ(Run(QStringLiteral("<RESTORE>")), 0) << "in a later run of the same processor";
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"BaudRate\">9600</Setting>")));
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"Parity\">None</Setting>")));
    EXPECT_EQ(connection->CommSettings->BaudRate(), 9600);
    EXPECT_EQ(connection->CommSettings->Parity(), QStringLiteral("None"));

    EXPECT_EQ(
        Run(QStringLiteral("<CAPTURE baud><CONFIGSET 'BaudRate' '19200'><CONFIGSET 'Retries' '5'><RESTORE BAUD>")), 0);
    EXPECT_EQ(connection->CommSettings->BaudRate(), 9600);
    EXPECT_EQ(connection->CommSettings->Retries(), 5) << "only what was captured comes back";
}

// A setting the settings file did not hold comes back as it was before the
// capture, and is stored: the file then holds it.
TEST_F(ScriptDialogueTest, RestorePutsBackAndStoresASettingTheFileDidNotHold)
{
    UsePort(clsCommuncation::kEmulationMode, true);
    clsCommuncationSettings& settings = *connection->CommSettings;
    const struct {
        const char* capture;
        const char* restore;
        const SettingField& field;
        const char* changed;
    } cases[] = {
        {"<CAPTURE BAUD>", "<RESTORE BAUD>", settings.BaudRate, "19200"},
        {"<CAPTURE PARITY>", "<RESTORE PARITY>", settings.Parity, "Even"},
        {"<CAPTURE BITS>", "<RESTORE BITS>", settings.DataBits, "7"},
        {"<CAPTURE LEAVEPORTS>", "<RESTORE LEAVEPORTS>", settings.LeavePortsOpen, "0"},
        {"<CAPTURE POLLPORTS>", "<RESTORE POLLPORTS>", settings.PollEnabled, "0"},
        {"<CAPTURE HANDSHAKING>", "<RESTORE HANDSHAKING>", settings.Handshaking, "None"},
        {"<CAPTURE>", "<RESTORE>", settings.BaudRate, "19200"},
        {"<CAPTURE>", "<RESTORE>", settings.Parity, "Odd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(QLatin1String(c.capture) + c.field.Key()).toStdString());
        const QString stored = QStringLiteral("<Setting Name=\"%1\">").arg(c.field.Key());
        settings.objSaverLoader->RS(c.field.Key());
        settings.objSaverLoader->ForceSave();
        ASSERT_FALSE(SettingsFileText().contains(stored));
        const QString before = c.field.DefaultText();
        const QString change = QStringLiteral("<CONFIGSET '%1' '%2'>").arg(c.field.Key(), QLatin1String(c.changed));
        EXPECT_EQ(Run(QLatin1String(c.capture) + change + QLatin1String(c.restore)), 0);
        EXPECT_TRUE(SettingsFileText().contains(stored + before + QStringLiteral("</Setting>")))
            << SettingsFileText().toStdString();
    }
}

// A job that fails or is cancelled after its CAPTURE leaves the settings as it
// found them, stored; what it restored itself, or never captured, stays as the
// job left it. A job that ends well keeps its changes for a later RESTORE.
TEST_F(ScriptDialogueTest, ARunThatFailsOrIsCancelledPutsBackWhatItCapturedAndDidNotRestore)
{
    const struct {
        const char* name;
        const char* script;
        bool cancelled;
        bool fails;
        int32_t retries;
        int32_t baudRate;
    } cases[] = {
        {"an error", "<CAPTURE><CONFIGSET 'Retries' '9' 1><CONFIGSET 'BaudRate' '19200' 1><NOSUCHWORD>", false, true, 3,
         9600},
        {"a cancel", "<CAPTURE><CONFIGSET 'Retries' '9' 1><CONFIGSET 'BaudRate' '19200' 1><WAIT 600000>", true, true, 3,
         9600},
        {"an error after its own RESTORE",
         "<CAPTURE><CONFIGSET 'Retries' '9' 1><RESTORE><CONFIGSET 'Retries' '5' 1>"
         "<NOSUCHWORD>",
         false, true, 5, 9600},
        {"an error after one setting's CAPTURE",
         "<CAPTURE BAUD><CONFIGSET 'BaudRate' '19200' 1><CONFIGSET 'Retries' '9' 1><NOSUCHWORD>", false, true, 9, 9600},
        {"a good end", "<CAPTURE><CONFIGSET 'Retries' '9' 1><CONFIGSET 'BaudRate' '19200' 1>", false, false, 9, 19200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringPrinter printer(false);
        Connect(printer);
        ASSERT_EQ(Run(QStringLiteral("<CONFIGSET 'Retries' '3' 1><CONFIGSET 'BaudRate' '9600' 1>")), 0);
        JumpingClock clock;
        if (c.cancelled)
            clock.After(200, [this] { connection->RequestCancelPrint(); });

        const int32_t status = Run(QLatin1String(c.script));

        EXPECT_EQ(status != 0, c.fails);
        EXPECT_EQ(status == ErrCanceled, c.cancelled);
        EXPECT_EQ(connection->CommSettings->Retries(), c.retries);
        EXPECT_EQ(connection->CommSettings->BaudRate(), c.baudRate);
        EXPECT_TRUE(
            SettingsFileText().contains(QStringLiteral("<Setting Name=\"Retries\">%1</Setting>").arg(c.retries)))
            << SettingsFileText().toStdString();
        connection->ResetCancelPrint();
        connection->ClosePorts(true);
    }
}
