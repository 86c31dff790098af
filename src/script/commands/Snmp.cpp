#include "script/commands/PrinterCommands.h"

#include "comm/clsSNMP.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/ScriptValues.h"
#include "script/commands/CommandSupport.h"

#include <QRegularExpression>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

namespace script::commands {
namespace {

constexpr double kMaxTimeout = 65535;
constexpr double kMaxRetries = 255;
constexpr uint8_t kDefaultSetType = 4;

// Element n of the command when it is an @variable: its name, which must be declared.
struct ResultVariables {
    std::array<std::optional<QString>, 8> names;

    bool Resolve(clsScriptCommandServices& Services, const ParsedCommand& record,
                 std::initializer_list<int32_t> elements, int32_t& Status)
    {
        for (const int32_t n : elements) {
            if (n < record.ElementCount && record.Elements[n].Kind == ElementKind::Variable)
                names[size_t(n)] = Services.GetDeclaredVarNameParm(record, n, Status);
            if (Status != 0)
                return false;
        }
        return true;
    }
    int32_t Store(clsScriptCommandServices& Services, int32_t n, const QByteArray& value) const
    {
        return names[size_t(n)] ? Services.StoreVariable(*names[size_t(n)], value) : 0;
    }
    int32_t StoreNumber(clsScriptCommandServices& Services, int32_t n, double value) const
    {
        return Store(Services, n, GetByteArrayFromDouble(value, 0));
    }
};

// The identifier of element 3, with the leading "." the session expects.
QString Identifier(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t& Status)
{
    const QString text = TextParm(Services, record, 2, Status);
    return text.startsWith(u'.') ? text : u'.' + text;
}

int32_t Community(clsScriptCommandServices& Services, clsCommuncation& connection, ParsedCommand& record,
                  int32_t& Status, bool getCommunity)
{
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    if (record.ElementCount == 2)
        return Services.EmitString(getCommunity ? connection.SNMPGetCommunity() : connection.SNMPSetCommunity(), record,
                                   Status);
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_-]{1,32}$"));
    const QString community = TextParm(Services, record, 2, Status);
    if (Status != 0)
        return Status;
    if (!pattern.match(community).hasMatch())
        return ErrorAt(Services, record.Elements[2], ErrInvalidConfigurationOption);
    if (getCommunity)
        connection.setSNMPGetCommunity(community);
    else
        connection.setSNMPSetCommunity(community);
    return 0;
}

// TIMEOUT and RETRIES: the value, or a new value in 0..max.
int32_t LiveNumber(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status, int32_t current,
                   double max, const std::function<void(int32_t)>& change)
{
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    if (record.ElementCount == 2)
        return Services.EmitNumber(current, record, Status);
    const double value = NumberParm(Services, record, 2, 0, max, Status);
    if (Status == 0)
        change(int32_t(value));
    return Status;
}

int32_t Ip(clsScriptCommandServices& Services, clsCommuncation& connection, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    if (record.ElementCount == 2)
        return Services.EmitString(connection.SNMPCurrentIP(), record, Status);
    const QString address = TextParm(Services, record, 2, Status);
    if (Status == 0)
        connection.SNMPConnect(address);
    return Status;
}

// GET and GETNEXT: the value's bytes, and the type, result and status in the variables.
int32_t Read(clsScriptCommandServices& Services, clsCommuncation& connection, ParsedCommand& record, int32_t& Status,
             bool next)
{
    if (!Services.CheckParmCount(3, 6, record, Status))
        return Status;
    QString oid = Identifier(Services, record, Status);
    ResultVariables variables;
    if (Status != 0 || !variables.Resolve(Services, record, {2, 3, 4, 5}, Status))
        return Status;
    if (!next)
        variables.names[2].reset();
    clsSNMP& snmp = *connection.SNMPObject();
    QByteArray value;
    uint8_t type = 0;
    int32_t detail = 0;
    const int32_t result =
        next ? snmp.SNMPGetNext(connection.SNMPGetCommunityHandle(), oid, value, clsSNMP::FormatNumeric, type, detail)
             : snmp.SNMPGet(connection.SNMPGetCommunityHandle(), oid, value, type, detail);
    for (const int32_t status : {variables.StoreNumber(Services, 3, type), variables.StoreNumber(Services, 4, result),
                                 variables.StoreNumber(Services, 5, detail)})
        if (status != 0)
            return status;
    if (next && result == clsSNMP::ResultOk) {
        const QString plain = oid.startsWith(u'.') ? oid.mid(1) : oid;
        if (const int32_t status = variables.Store(Services, 2, plain.toLatin1()); status != 0)
            return status;
    }
    return Services.EmitBytes(value, record, Status);
}

int32_t Post(clsScriptCommandServices& Services, clsCommuncation& connection, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 3, record, Status))
        return Status;
    const QString oid = Identifier(Services, record, Status);
    if (Status != 0)
        return Status;
    QByteArray value;
    uint8_t type = 0;
    int32_t detail = 0;
    (void)connection.SNMPObject()->SNMPGet(connection.SNMPGetCommunityHandle(), oid, value, type, detail);
    return Services.PostToHost(value, QStringLiteral("SNMP Request:") + oid, QByteArray(), -1);
}

int32_t Set(clsScriptCommandServices& Services, clsCommuncation& connection, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(4, 7, record, Status))
        return Status;
    const QString oid = Identifier(Services, record, Status);
    const QByteArray value = Status == 0 ? BytesParm(Services, record, 3, Status) : QByteArray();
    const auto type = uint8_t(record.ElementCount > 4 && Status == 0 ? NumberParm(Services, record, 4, 0, 255, Status)
                                                                     : kDefaultSetType);
    ResultVariables variables;
    if (Status != 0 || !variables.Resolve(Services, record, {5, 6}, Status))
        return Status;
    int32_t detail = 0;
    const int32_t result =
        connection.SNMPObject()->SNMPSet(connection.SNMPSetCommunityHandle(), oid, type, value, detail);
    if (const int32_t status = variables.StoreNumber(Services, 5, result); status != 0)
        return status;
    return variables.StoreNumber(Services, 6, detail);
}

} // namespace

int32_t ExecSnmp(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 256, record, Status) ||
        !Services.CheckParmKind(2, ElementKind::Word, record, Status))
        return Status;
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (connection == nullptr)
        return Status;
    const ScriptElement& word = record.Elements[1];
    const QString sub = Services.GetScriptTextUpper(word.Start, word.Length);
    if (sub == QLatin1String("READY")) {
        const bool connected = connection->SNMPIsConnected();
        // True as a number: all bits set.
        return Services.CheckParmCount(2, 2, record, Status)
                   ? Services.EmitNumber(connected ? 4294967295.0 : 0, record, Status)
                   : Status;
    }
    if (sub == QLatin1String("IP"))
        return Ip(Services, *connection, record, Status);
    if (sub == QLatin1String("GETCOMMUNITY") || sub == QLatin1String("SETCOMMUNITY"))
        return Community(Services, *connection, record, Status, sub == QLatin1String("GETCOMMUNITY"));
    if (sub == QLatin1String("TIMEOUT"))
        return LiveNumber(Services, record, Status, connection->SNMPTimeout(), kMaxTimeout,
                          [connection](int32_t value) { connection->setSNMPTimeout(value); });
    if (sub == QLatin1String("RETRIES"))
        return LiveNumber(Services, record, Status, connection->SNMPRetires(), kMaxRetries,
                          [connection](int32_t value) { connection->setSNMPRetires(value); });
    const bool request = sub == QLatin1String("POST") || sub == QLatin1String("GET") ||
                         sub == QLatin1String("GETNEXT") || sub == QLatin1String("SET");
    if (!request)
        return ErrorAt(Services, word, ErrInvalidConfigurationOption);
    if (!connection->SNMPIsConnected())
        return ErrorAt(Services, word, ErrNotReady);
    if (sub == QLatin1String("POST"))
        return Post(Services, *connection, record, Status);
    if (sub == QLatin1String("SET"))
        return Set(Services, *connection, record, Status);
    return Read(Services, *connection, record, Status, sub == QLatin1String("GETNEXT"));
}

} // namespace script::commands
