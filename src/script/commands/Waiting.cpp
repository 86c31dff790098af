#include "script/commands/PrinterCommands.h"

#include "platform/CodePage1252.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/commands/CommandSupport.h"

namespace script::commands {
namespace {

constexpr int32_t kDefaultWaitMs = 5000;
constexpr double kMaxShortWait = 65535;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kRed = 255;

using ConnectionWait = bool (clsCommuncation::*)(int32_t);

// WAITFORDATA and WAITFORREADY: the same but for the connection's test.
int32_t WaitForState(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status, ConnectionWait wait)
{
    if (!Services.CheckParmCount(1, 2, record, Status))
        return Status;
    const auto limit =
        record.ElementCount > 1 ? int32_t(NumberParm(Services, record, 1, 0, kMaxShortWait, Status)) : kDefaultWaitMs;
    if (Status != 0 || !Services.FlushOutput(Status))
        return Status;
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (!connection)
        return Status;
    bool reached = false;
    {
        const ReplyHold hold(*connection);
        reached = (connection->*wait)(limit);
    }
    if (const int32_t cancelled = CancelledOr(*connection, 0); cancelled != 0)
        return cancelled;
    return Nested(record) ? EmitTruth(Services, reached, record, Status) : 0;
}

} // namespace

clsCommuncation* RunConnection(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t& Status)
{
    clsCommuncation* connection = Services.Connection();
    if (!connection)
        Status = NotAvailable(Services, record);
    return connection;
}

int32_t CancelledOr(const clsCommuncation& connection, int32_t status)
{
    return connection.CancelPrint() ? ErrCanceled : status;
}

int32_t ExecWaitForData(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return WaitForState(Services, record, Status, &clsCommuncation::WaitForData);
}

int32_t ExecWaitForReady(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return WaitForState(Services, record, Status, &clsCommuncation::WaitForReady);
}

int32_t ExecWaitForChar(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckNotSimpleMode(record, Status, false) || !Services.CheckParmCount(3, 3, record, Status))
        return Status;
    const auto byte = uint8_t(NumberParm(Services, record, 1, 0, 255, Status));
    if (Status != 0)
        return Status;
    const auto limit = int32_t(NumberParm(Services, record, 2, 0, kMaxShortWait, Status));
    if (Status != 0)
        return Status;
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (!connection)
        return Status;
    const QString awaited = platform::FromCp1252(QByteArray(1, char(byte)));
    bool received = false;
    {
        const ReplyHold hold(*connection);
        received = connection->ReadTil(awaited, 1, limit, 1) == awaited;
    }
    if (const int32_t cancelled = CancelledOr(*connection, 0); cancelled != 0)
        return cancelled;
    if (Nested(record))
        return EmitTruth(Services, received, record, Status);
    Services.WindowText(QStringLiteral("WaitforChar: (%1) ").arg(byte) +
                            (received ? QStringLiteral("Data successfully received.\r\n")
                                      : QStringLiteral("Data was not received.\r\n")),
                        kBlue);
    return 0;
}

int32_t ExecWait(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const auto time = int32_t(NumberParm(Services, record, 1, 0, kMaxSigned, Status));
    if (Status != 0 || !Services.FlushOutput(Status) || !Services.CheckNotSimpleMode(record, Status, true))
        return Status;
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (!connection)
        return Status;
    connection->Wait(time);
    return CancelledOr(*connection, 0);
}

int32_t ExecSleep(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const auto time = int32_t(NumberParm(Services, record, 1, 0, kMaxShortWait, Status));
    if (Status != 0 || !Services.CheckNotSimpleMode(record, Status, true) || !Services.FlushOutput(Status))
        return Status;
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (connection)
        connection->Sleep(time);
    return Status;
}

int32_t ExecPoll(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    clsCommuncation* connection = Services.Connection();
    if (connection && connection->CurrentInterface() == clsCommuncation::InterfaceDriver) {
        Services.WindowText(QStringLiteral("You cannot use <POLL> in driver mode.\r\n"), kRed);
        return 0;
    }
    if (!Services.CheckNotSimpleMode(record, Status, false) || !Services.CheckParmCount(1, 2, record, Status))
        return Status;
    int32_t time = record.ElementCount > 1 ? int32_t(NumberParm(Services, record, 1, 0, kMaxShortWait, Status)) : -1;
    if (Status != 0 || !Services.FlushOutput(Status) || !(connection = RunConnection(Services, record, Status)))
        return Status;
    if (time == -1)
        time = connection->GetCurrentReadTimeout();
    if (Nested(record)) {
        QByteArray reply;
        {
            const ReplyHold hold(*connection);
            reply = connection->GetAllDataByt(time);
        }
        return Services.EmitBytes(reply, record, Status);
    }
    connection->Sleep(time);
    connection->PortCleanup(false, true);
    return 0;
}

int32_t ExecPurge(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (Services.CheckNotExpression(record, Status) && Services.CheckNoParms(record, Status))
        Services.FlushOutput(Status);
    return Status;
}

} // namespace script::commands
