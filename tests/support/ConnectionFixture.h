#pragma once
// A connection object bound to a fresh settings file, with its signals counted
// and its message boxes answered.

#include "comm/clsCommuncation.h"
#include "platform/DevicePortIO.h"
#include "support/CoreFixture.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>

class ConnectionFixture : public CoreFixture {
protected:
    // The port I/O control the connection drives; this machine's ports by default.
    virtual std::unique_ptr<platform::PortIOInterface> MakePortIO() { return nullptr; }

    void SetUp() override;
    void TearDown() override;

    // Stores the port string and the leave-open choice the way the options do.
    void UsePort(const QString& port, bool leaveOpen);
    // Pumps events until the condition holds or the limit passes.
    static bool WaitFor(const std::function<bool()>& condition, int limitMs = 5000);

    std::unique_ptr<clsCommuncation> connection;
    int statusChanges = 0;
    int beforeMessageBoxes = 0;
    QList<QByteArray> emulatorBlocks;
};
