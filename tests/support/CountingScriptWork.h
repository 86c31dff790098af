#pragma once
// The work a progress window stands for, in a test: a network port, and a
// count of the cancels the window asked for.

#include "comm/ExecuteScriptWork.h"

class CountingScriptWork final : public ExecuteScriptWork {
public:
    QString TransmitPort() const override { return QStringLiteral("TCP/IP:127.0.0.1:9100"); }
    HandshakeBox::Port HandshakePort() const override { return HandshakeBox::Port::Network; }
    void RequestCancel() override { ++cancels; }

    int cancels = 0;
};
