#include "comm/clsSNMP.h"

#include "comm/SnmpValues.h"
#include "platform/LibraryFunctions.h"
#include "platform/SystemErrors.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

// The library's headers come last: they define macros Qt's headers do not expect.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

namespace {

// The SNMP library, opened with the first session: it brings its own
// cryptography library, which a session without SNMP never needs.
struct SnmpLibrary : platform::LibraryFunctions {
    Function<decltype(&::netsnmp_ds_set_boolean)> netsnmp_ds_set_boolean{*this, "netsnmp_ds_set_boolean"};
    Function<decltype(&::snmp_shutdown)> snmp_shutdown{*this, "snmp_shutdown"};
    Function<decltype(&::snmp_sess_error)> snmp_sess_error{*this, "snmp_sess_error"};
    Function<decltype(&::snmp_sess_close)> snmp_sess_close{*this, "snmp_sess_close"};
    Function<decltype(&::snmp_sess_init)> snmp_sess_init{*this, "snmp_sess_init"};
    Function<decltype(&::snmp_sess_open)> snmp_sess_open{*this, "snmp_sess_open"};
    Function<decltype(&::snmp_error)> snmp_error{*this, "snmp_error"};
    Function<decltype(&::snmp_pdu_create)> snmp_pdu_create{*this, "snmp_pdu_create"};
    Function<decltype(&::snmp_add_null_var)> snmp_add_null_var{*this, "snmp_add_null_var"};
    Function<decltype(&::snmp_pdu_add_variable)> snmp_pdu_add_variable{*this, "snmp_pdu_add_variable"};
    Function<decltype(&::snmp_free_pdu)> snmp_free_pdu{*this, "snmp_free_pdu"};
    Function<decltype(&::snmp_sess_synch_response)> snmp_sess_synch_response{*this, "snmp_sess_synch_response"};

    SnmpLibrary() : LibraryFunctions(QStringLiteral("netsnmp"), 40) {}
};

const SnmpLibrary& Snmp()
{
    static const SnmpLibrary library;
    return library;
}

// The library reads no configuration files and no MIB modules, and keeps no
// state on disk: identifiers are numeric and each session carries all it needs.
// Its process-wide state (transports, defaults, identifier tables) is set up
// once, by the first session's defaults, and released once, when the program
// ends: set up again after a release, the library loses some of it.
void PrepareLibrary()
{
    static const bool ready = [] {
        Snmp().netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        Snmp().netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        Snmp().netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        Snmp().netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_LOAD_HOST_FILES, 1);
        std::atexit([] { Snmp().snmp_shutdown("quorvel"); });
        return true;
    }();
    Q_UNUSED(ready)
}

// "host" or "host:port" only: the library would also take transport prefixes
// and paths, which a script must not choose.
bool IsAgentAddress(const QString& address)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9.-]{1,253}(:[0-9]{1,5})?$"));
    const auto match = pattern.match(address);
    return match.hasMatch() && (match.captured(1).isEmpty() || match.captured(1).mid(1).toInt() <= 65535);
}

int32_t SystemError(int sysErrno) { return sysErrno == 0 ? 0 : platform::WinErrorFromErrno(sysErrno); }

// The library's error number and the system error of the session's last failure.
std::pair<int, int32_t> SessionErrors(void* session)
{
    int libError = 0;
    int sysErrno = 0;
    char* message = nullptr;
    Snmp().snmp_sess_error(session, &libError, &sysErrno, &message);
    SNMP_FREE(message);
    return {libError, SystemError(sysErrno)};
}

// An answer that carries an exception in place of a value: the variable is not
// there, so a walk ends as it does with an agent of the first version.
bool IsException(uint8_t type)
{
    return type == SNMP_NOSUCHOBJECT || type == SNMP_NOSUCHINSTANCE || type == SNMP_ENDOFMIBVIEW;
}

QByteArray ValueBytes(const netsnmp_variable_list& var)
{
    using namespace snmpvalues;
    const uint8_t type = var.type;
    if (IsNumber32(type) && var.val.integer != nullptr)
        return BytesFromNumber(uint32_t(*var.val.integer));
    if (type == Counter64 && var.val.counter64 != nullptr)
        return BytesFromCounter64(uint32_t(var.val.counter64->high), uint32_t(var.val.counter64->low));
    const auto length = qsizetype(var.val_len);
    if (IsByteStream(type) && var.val.string != nullptr)
        return QByteArray(reinterpret_cast<const char*>(var.val.string), length);
    if (type == IpAddress && var.val.string != nullptr)
        return IpAddressText(QByteArray(reinterpret_cast<const char*>(var.val.string), length));
    if (type == ObjectIdentifier && var.val.objid != nullptr) {
        const std::vector<uint32_t> ids(var.val.objid, var.val.objid + var.val_len / sizeof(::oid));
        return OidText(ids).mid(1).toLatin1();
    }
    return {};
}

} // namespace

struct clsSNMP::Reply {
    uint8_t type = 0;
    QByteArray value;
    std::vector<uint32_t> oid;
};

clsSNMP::clsSNMP() = default;

clsSNMP::~clsSNMP()
{
    for (const auto& [handle, session] : m_sessions)
        Snmp().snmp_sess_close(session);
}

int32_t clsSNMP::SNMPConnect(const QString& address, const QString& community, int32_t timeoutMs, int32_t retries,
                             int32_t& errorCode, int32_t& systemError)
{
    errorCode = 0;
    systemError = 0;
    if (!IsAgentAddress(address)) {
        errorCode = ResultRequestFailed;
        systemError = platform::ERROR_INVALID_PARAMETER;
        return 0;
    }
    const QByteArray peer = "udp:" + address.toLatin1();
    QByteArray communityBytes = community.toLatin1();
    if (!Snmp().Loaded()) {
        errorCode = ResultRequestFailed;
        systemError = platform::ERROR_MOD_NOT_FOUND;
        return 0;
    }
    PrepareLibrary();
    netsnmp_session settings;
    Snmp().snmp_sess_init(&settings);
    settings.version = SNMP_VERSION_2c;
    settings.peername = const_cast<char*>(peer.constData());
    settings.community = reinterpret_cast<u_char*>(communityBytes.data());
    settings.community_len = size_t(communityBytes.size());
    settings.timeout = long(std::max(timeoutMs, 1)) * 1000L;
    settings.retries = std::max(retries, 0);
    void* session = Snmp().snmp_sess_open(&settings);
    if (session == nullptr) {
        int libError = 0;
        int sysErrno = 0;
        char* message = nullptr;
        Snmp().snmp_error(&settings, &libError, &sysErrno, &message);
        SNMP_FREE(message);
        errorCode = ResultRequestFailed;
        systemError = SystemError(sysErrno);
        return 0;
    }
    const int32_t handle = ++m_lastHandle;
    m_sessions.emplace(handle, session);
    return handle;
}

int32_t clsSNMP::SNMPDisconnect(int32_t handle, int32_t& systemError)
{
    systemError = 0;
    const auto found = m_sessions.find(handle);
    if (found == m_sessions.end()) {
        systemError = platform::ERROR_INVALID_HANDLE;
        return ResultRequestFailed;
    }
    Snmp().snmp_sess_close(found->second);
    m_sessions.erase(found);
    return ResultOk;
}

int32_t clsSNMP::Request(int32_t handle, int pduType, const QString& oidText, uint8_t setType,
                         const QByteArray& setValue, Reply& reply, int32_t& detail)
{
    using namespace snmpvalues;
    detail = 0;
    const auto parsed = ParseOid(oidText);
    if (!parsed)
        return ResultBadOid;
    const std::vector<oid> name(parsed->begin(), parsed->end());
    netsnmp_pdu* pdu = Snmp().snmp_pdu_create(pduType);
    if (pduType != SNMP_MSG_SET) {
        Snmp().snmp_add_null_var(pdu, name.data(), name.size());
    } else if (IsNumber32(setType)) {
        const uint32_t number = NumberFromBytes(setValue);
        // The library reads a value of the size of a long.
        const long asLong = setType == Integer ? long(int32_t(number)) : long(number);
        Snmp().snmp_pdu_add_variable(pdu, name.data(), name.size(), setType, &asLong, sizeof asLong);
    } else if (IsByteStream(setType) || setType == Null) {
        Snmp().snmp_pdu_add_variable(pdu, name.data(), name.size(), setType, setValue.constData(),
                                     size_t(setValue.size()));
    } else {
        // A type with no byte form to send: the request is never built.
        Snmp().snmp_free_pdu(pdu);
        return ResultBuildFailed;
    }
    const auto session = m_sessions.find(handle);
    if (session == m_sessions.end()) {
        Snmp().snmp_free_pdu(pdu);
        detail = platform::ERROR_INVALID_HANDLE;
        return ResultRequestFailed;
    }
    netsnmp_pdu* response = nullptr;
    const int status = Snmp().snmp_sess_synch_response(session->second, pdu, &response);
    int32_t result = ResultOk;
    if (status != STAT_SUCCESS || response == nullptr) {
        const auto [libError, systemError] = SessionErrors(session->second);
        detail = systemError;
        result = libError == SNMPERR_BAD_ASN1_BUILD || libError == SNMPERR_TOO_LONG ? ResultBuildFailed
                                                                                    : ResultRequestFailed;
    } else if (response->errstat != SNMP_ERR_NOERROR) {
        detail = int32_t(response->errstat);
        result = ResultAgentError;
    } else if (response->variables != nullptr && IsException(response->variables->type)) {
        detail = SNMP_ERR_NOSUCHNAME;
        result = ResultAgentError;
    } else if (response->variables != nullptr) {
        const netsnmp_variable_list& var = *response->variables;
        reply.type = var.type;
        reply.value = ValueBytes(var);
        reply.oid.assign(var.name, var.name + var.name_length);
    }
    if (response != nullptr)
        Snmp().snmp_free_pdu(response);
    return result;
}

int32_t clsSNMP::SNMPSet(int32_t handle, const QString& oid, uint8_t type, const QByteArray& value, int32_t& detail)
{
    Reply reply;
    return Request(handle, SNMP_MSG_SET, oid, type, value, reply, detail);
}

int32_t clsSNMP::SNMPGet(int32_t handle, const QString& oid, QByteArray& value, uint8_t& type, int32_t& detail)
{
    value.clear();
    Reply reply;
    const int32_t result = Request(handle, SNMP_MSG_GET, oid, 0, {}, reply, detail);
    if (result == ResultOk) {
        value = reply.value;
        type = reply.type;
    }
    return result;
}

int32_t clsSNMP::SNMPGetNext(int32_t handle, QString& oid, QByteArray& value, int32_t format, uint8_t& type,
                             int32_t& detail)
{
    value.clear();
    Reply reply;
    const int32_t result = Request(handle, SNMP_MSG_GETNEXT, oid, 0, {}, reply, detail);
    if (result == ResultOk) {
        value = reply.value;
        type = reply.type;
        const QString text = snmpvalues::OidText(reply.oid);
        oid = format == FormatNumeric ? text.mid(1) : text;
    }
    return result;
}
