#pragma once
// This machine's port I/O control with two seams a test steers: the printer
// can be made to answer when the connection pauses, and the serial status lines
// can be scripted, since a pseudo-terminal has none.

#include "platform/DevicePortIO.h"

#include <functional>
#include <memory>

namespace uploadtest {

class HookedPortIO final : public platform::PortIOInterface {
public:
    // Called with the length of each pause before it begins.
    std::function<void(int32_t)> onDelay;
    // The serial status lines; the device's when unset.
    std::function<int32_t()> lineState;

    HookedPortIO() : m_device(std::make_unique<platform::DevicePortIO>())
    {
        connect(m_device.get(), &PortIOInterface::StatusChanged, this, &PortIOInterface::StatusChanged);
        connect(m_device.get(), &PortIOInterface::DataArrived, this, &PortIOInterface::DataArrived);
    }

    int32_t OpenPort(const QString& name, const QString& settings) override
    {
        return m_device->OpenPort(name, settings);
    }
    int32_t OpenPortWithSettings(const QString& name, const QString& settings) override
    {
        return m_device->OpenPortWithSettings(name, settings);
    }
    void ReleasePort() override { m_device->ReleasePort(); }
    void ClosePort() override { m_device->ClosePort(); }
    int32_t SendBytes(const QByteArray& data) override { return m_device->SendBytes(data); }
    int32_t SendString(const QByteArray& text) override { return m_device->SendString(text); }
    int32_t SendByte(uint8_t value) override { return m_device->SendByte(value); }
    int32_t ReceiveByte() override { return m_device->ReceiveByte(); }
    QByteArray ReceiveString(int32_t count) override { return m_device->ReceiveString(count); }
    QByteArray ReceiveUntil(const QByteArray& end, int32_t limitMs, int32_t limit) override
    {
        return m_device->ReceiveUntil(end, limitMs, limit);
    }
    int32_t LastReceiveCount() const override { return m_device->LastReceiveCount(); }
    int32_t InputCount() override { return m_device->InputCount(); }
    void SetReceiveTimeout(int32_t ms) override { m_device->SetReceiveTimeout(ms); }
    int32_t SetReceiveTimeouts(int32_t first, int32_t between) override
    {
        return m_device->SetReceiveTimeouts(first, between);
    }
    void SetHandshaking(int32_t mode) override { m_device->SetHandshaking(mode); }
    void SetRetries(int32_t count) override { m_device->SetRetries(count); }
    void SetConnectTimeout(int32_t ms) override { m_device->SetConnectTimeout(ms); }
    void SetSerialTimeouts(const SerialTimeouts& timeouts) override { m_device->SetSerialTimeouts(timeouts); }
    void SetQueueSizes(int32_t input, int32_t output) override { m_device->SetQueueSizes(input, output); }
    void SetParallelWriteTimeout(int32_t ms) override { m_device->SetParallelWriteTimeout(ms); }
    void DelayMs(int32_t ms) override
    {
        if (onDelay)
            onDelay(ms);
        m_device->DelayMs(ms);
    }
    int32_t PortHandle() const override { return m_device->PortHandle(); }
    int32_t SerialLineState() override { return lineState ? lineState() : m_device->SerialLineState(); }
    int32_t ParallelLineState() override { return m_device->ParallelLineState(); }
    int32_t TCPState() override { return m_device->TCPState(); }
    void RefreshConnectionState() override { m_device->RefreshConnectionState(); }
    bool TCPLostBytesInFlight() override { return m_device->TCPLostBytesInFlight(); }
    int32_t LastCloseUnsent() const override { return m_device->LastCloseUnsent(); }
    void SetWriteCancel(std::function<bool()> cancelled) override { m_device->SetWriteCancel(std::move(cancelled)); }

private:
    std::unique_ptr<platform::DevicePortIO> m_device;
};

} // namespace uploadtest
