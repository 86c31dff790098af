#pragma once
// A descriptor of its own on a TCP connection's socket. The toolkit reports a
// reset as the remote host closing and gives up its descriptor as it does; a
// second one keeps the connection's state readable, which tells the two apart.

#include <QtGlobal>

class ConnectionHold {
public:
    ConnectionHold() = default;
    ~ConnectionHold();
    ConnectionHold(const ConnectionHold&) = delete;
    ConnectionHold& operator=(const ConnectionHold&) = delete;

    // Holds the connection of a connected socket's descriptor; 0, or the
    // errno value why it could not.
    [[nodiscard]] int Take(qintptr descriptor);
    void Release();

    // The peer reset the connection, or nothing can show that it did not:
    // an orderly end leaves our side open until its last descriptor closes.
    bool PeerReset() const;

private:
    int m_descriptor = -1;
};
