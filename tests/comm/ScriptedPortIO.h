#pragma once
// A port I/O control whose printer the test scripts: line states, what arrives,
// how much each write takes, and a record of what went out.

#include "platform/DevicePortIO.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <utility>

class ScriptedPortIO final : public platform::PortIOInterface {
public:
    // Scripted state.
    int32_t serialLineState = SerialClearToSend;
    int32_t parallelLineState = 0;
    int32_t tcpState = TCPReady;
    bool tcpLostBytesInFlight = false;
    QByteArray input;                                    // what the printer has sent and waits to be read
    QByteArray replyToNextWrite;                         // what the printer answers the next block
    std::function<int32_t(const QByteArray&)> takeBytes; // how much a write takes; all when unset
    std::function<int32_t(uint8_t)> takeByte;            // the answer of SendByte; 1 when unset
    bool opens = true;
    int32_t handle = -1;
    // The answer of a device-control request; every request fails when unset.
    std::function<QByteArray(int32_t code, int32_t value, const QByteArray& input)> answerRequest;

    // Record.
    QByteArray sent;
    int opened = 0;
    int closed = 0;
    QList<int32_t> requests; // the codes of the device-control requests
    int32_t receiveTimeout = 0;

    // The printer sends data and the control reports it.
    void Arrive(const QByteArray& data)
    {
        input += data;
        emit DataArrived();
    }

    int32_t OpenPort(const QString&, const QString&) override { return Open(); }
    int32_t OpenPortWithSettings(const QString&, const QString&) override { return Open(); }
    void ReleasePort() override {}
    void ClosePort() override { ++closed; }
    int32_t SendBytes(const QByteArray& data) override
    {
        const int32_t taken = takeBytes ? qBound(0, takeBytes(data), int32_t(data.size())) : int32_t(data.size());
        sent += data.left(taken);
        input += std::exchange(replyToNextWrite, {});
        return taken;
    }
    int32_t SendString(const QByteArray& text) override { return SendBytes(text) == text.size() ? 1 : 0; }
    int32_t SendByte(uint8_t value) override
    {
        const int32_t answer = takeByte ? takeByte(value) : 1;
        if (answer != 0)
            sent.append(char(value));
        return answer;
    }
    int32_t ReceiveByte() override
    {
        const QByteArray byte = Take(1);
        return byte.isEmpty() ? 0 : uint8_t(byte.at(0));
    }
    QByteArray ReceiveString(int32_t count) override { return Take(count); }
    QByteArray ReceiveUntil(const QByteArray& endText, int32_t, int32_t limit) override
    {
        const qsizetype end = input.indexOf(endText);
        return Take(end < 0 ? 0 : qMin<qsizetype>(limit, end + endText.size()));
    }
    int32_t LastReceiveCount() const override { return m_lastReceiveCount; }
    int32_t InputCount() override { return int32_t(input.size()); }
    void SetReceiveTimeout(int32_t milliseconds) override { receiveTimeout = milliseconds; }
    int32_t SetReceiveTimeouts(int32_t, int32_t) override { return 1; }
    void SetHandshaking(int32_t) override {}
    void SetRetries(int32_t) override {}
    void SetConnectTimeout(int32_t) override {}
    void SetSerialTimeouts(const SerialTimeouts&) override {}
    void SetQueueSizes(int32_t, int32_t) override {}
    void SetParallelWriteTimeout(int32_t) override {}
    void DelayMs(int32_t) override {}
    int32_t PortHandle() const override { return handle; }
    QByteArray DeviceIoRequest(int32_t code, int32_t value, const QByteArray& data) override
    {
        requests.append(code);
        return answerRequest ? answerRequest(code, value, data) : QByteArray();
    }
    int32_t SerialLineState() override { return serialLineState; }
    int32_t ParallelLineState() override { return parallelLineState; }
    int32_t TCPState() override { return tcpState; }
    void RefreshConnectionState() override {}
    bool TCPLostBytesInFlight() override { return tcpLostBytesInFlight; }
    int32_t LastCloseUnsent() const override { return 0; }
    void SetWriteCancel(std::function<bool()>) override {}

private:
    int32_t Open()
    {
        ++opened;
        return opens ? 1 : 0;
    }
    QByteArray Take(qsizetype count)
    {
        const QByteArray taken = input.left(count);
        input.remove(0, taken.size());
        m_lastReceiveCount = int32_t(taken.size());
        return taken;
    }
    int32_t m_lastReceiveCount = 0;
};
