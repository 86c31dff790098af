#pragma once
// A parallel port of the port I/O control: a printer node (/dev/lpN), a
// parallel port node (/dev/parportN), or any other writable node or file.

#include "ParallelModes.h"
#include "PortIOPort.h"

namespace platform {

// The printer status register, as lp and ppdev give it, in ParallelLineState bits.
int32_t ParallelStatusBits(uint8_t statusRegister);

class DevicePortIO::ParallelPort final : public DevicePortIO::Port, private ParallelDriver {
public:
    explicit ParallelPort(DevicePortIO& owner);
    ~ParallelPort() override;

    bool Open(const QString& devicePath);
    // 0 or less gives the default limit.
    void SetWriteTimeout(int32_t milliseconds) { m_writeTimeout = milliseconds; }

    bool IsOpen() const override;
    void Close() override;
    qint64 Write(QByteArrayView data) override;
    int32_t WriteLimitMs(qint64 bytes) const override;
    // Reading back needs the IEEE 1284 modes; until then nothing comes in.
    qint64 Available() const override;
    QByteArray Peek(qint64 maxBytes) override;
    QByteArray Read(qint64 maxBytes) override;
    int32_t LineState() override;
    int32_t Handle() const override;

    // A request of ParallelRequest's codes; empty when it failed.
    QByteArray Request(int32_t code, int32_t value, const QByteArray& input);

private:
    bool Negotiate(int mode) override;
    std::optional<int> CurrentMode() override;
    bool Initialize() override;
    QByteArray DeviceId() override;

    // The driver behind the node: lp, ppdev, or none that reports a status.
    enum class Node { Lp, Ppdev, Plain };

    int m_fd = -1;
    Node m_node = Node::Plain;
    // The parport behind an lp or ppdev node.
    int m_portNumber = -1;
    ParallelRequests m_requests{*this};
    int32_t m_writeTimeout = 0;
};

} // namespace platform
