#pragma once
// What the connection shows in the script progress window while it waits: the
// buffer caption and the handshake-wait tick.

#include <QString>

class clsExecuteScriptDisplay {
public:
    virtual ~clsExecuteScriptDisplay() = default;

    virtual QString BufferCaption() const = 0;
    virtual void SetBufferCaption(const QString& caption) = 0;
    // Ticked while the write path waits for the printer to become ready.
    virtual void SetWaitHandshake(bool ticked) = 0;
    virtual void ShowWaitHandshake(bool visible) = 0;
};
