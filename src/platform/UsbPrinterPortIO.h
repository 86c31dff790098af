#pragma once
// A USB printer of the port I/O control: the usblp node, written to and read
// from without blocking; what the printer sends is collected as it comes.

#include "PortIOPort.h"

#include <QSocketNotifier>

#include <memory>

namespace platform {

class DevicePortIO::UsbPort final : public DevicePortIO::Port {
public:
    explicit UsbPort(DevicePortIO& owner);
    ~UsbPort() override;

    // 0 or an errno value.
    int Open(const QString& devicePath);
    // 0 or less: writes wait without a limit (a cancel request still ends them).
    void SetWriteTimeout(int32_t milliseconds) { m_writeTimeout = milliseconds; }

    bool IsOpen() const override;
    void Close() override;
    // -1 once the printer has gone.
    qint64 Write(QByteArrayView data) override;
    // The errno value of the failure that stopped the node; 0 while none did.
    int LastError() const { return m_lastError; }
    int32_t WriteLimitMs(qint64 bytes) const override;
    qint64 Available() const override;
    QByteArray Peek(qint64 maxBytes) override;
    QByteArray Read(qint64 maxBytes) override;
    int32_t LineState() override;
    int32_t Handle() const override;
    void AddWakeUps(BoundedWait& wait) const override;

private:
    void Collect();

    int m_fd = -1;
    bool m_gone = false;
    int m_lastError = 0;
    int32_t m_writeTimeout = 0;
    QByteArray m_input;
    std::unique_ptr<QSocketNotifier> m_readable;
};

} // namespace platform
