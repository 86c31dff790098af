#pragma once
// The work a progress window stands for: the port it names, what its
// handshake box follows, and where its Cancel goes.

#include "comm/HandshakeBox.h"

#include <QString>

class clsCommuncation;

class ExecuteScriptWork {
public:
    virtual ~ExecuteScriptWork() = default;

    virtual QString TransmitPort() const = 0;
    virtual HandshakeBox::Port HandshakePort() const = 0;
    // The work notices it at its next check and ends; the window stays until then.
    virtual void RequestCancel() = 0;
};

// The work of a run on the connection.
class ConnectionScriptWork final : public ExecuteScriptWork {
public:
    explicit ConnectionScriptWork(clsCommuncation& connection) : m_connection(connection) {}

    QString TransmitPort() const override;
    HandshakeBox::Port HandshakePort() const override;
    void RequestCancel() override;

private:
    clsCommuncation& m_connection;
};
