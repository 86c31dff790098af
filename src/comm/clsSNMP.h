#pragma once
// An SNMP manager: sessions to agents by community, and single-variable GET,
// GET-NEXT and SET requests whose values travel as bytes and a type byte.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>

class clsSNMP final {
public:
    // Result codes of the requests.
    enum Result : int32_t {
        ResultOk = 0,
        ResultBadOid = 1,
        ResultBuildFailed = 2,
        ResultRequestFailed = 3,
        ResultAgentError = 4
    };
    // Identifier forms of SNMPGetNext.
    enum OidFormat : int32_t { FormatLibrary = 0, FormatNumeric = 1 };

    clsSNMP();
    // Closes every session still open.
    ~clsSNMP();
    clsSNMP(const clsSNMP&) = delete;
    clsSNMP& operator=(const clsSNMP&) = delete;

    // A session to the agent ("host" or "host:port"; UDP); 0 on failure, with
    // errorCode 3 and the system error.
    int32_t SNMPConnect(const QString& address, const QString& community, int32_t timeoutMs, int32_t retries,
                        int32_t& errorCode, int32_t& systemError);
    // 0, or 3 for a handle that is not open.
    int32_t SNMPDisconnect(int32_t handle, int32_t& systemError);
    // detail: the agent's error status with code 4, else the system error.
    [[nodiscard]] int32_t SNMPSet(int32_t handle, const QString& oid, uint8_t type, const QByteArray& value,
                                  int32_t& detail);
    [[nodiscard]] int32_t SNMPGet(int32_t handle, const QString& oid, QByteArray& value, uint8_t& type,
                                  int32_t& detail);
    // oid becomes the identifier answered, only when the request succeeds.
    [[nodiscard]] int32_t SNMPGetNext(int32_t handle, QString& oid, QByteArray& value, int32_t format, uint8_t& type,
                                      int32_t& detail);

private:
    struct Reply;
    int32_t Request(int32_t handle, int pduType, const QString& oid, uint8_t setType, const QByteArray& setValue,
                    Reply& reply, int32_t& detail);

    // Handle → the library's session.
    std::map<int32_t, void*> m_sessions;
    int32_t m_lastHandle = 0;
};
