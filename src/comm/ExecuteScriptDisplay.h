#pragma once
// The script progress window as the engine drives it: shown for a run, and the
// buffer caption and handshake-wait tick the connection writes while it waits.

#include <QString>

class ExecuteScriptDisplay {
public:
    virtual ~ExecuteScriptDisplay() = default;

    // Modeless, in front of the main window; without an owner while the main
    // window is hidden.
    virtual void Show() = 0;
    // Fits the handshake box to the current port and handshaking.
    virtual void DoHSUpdate() = 0;
    virtual void Unload() = 0;

    virtual QString BufferCaption() const = 0;
    virtual void SetBufferCaption(const QString& caption) = 0;
    // The second progress line: passes done, a tune's progress.
    virtual void SetCounterCaption(const QString& caption) = 0;
    // Ticked while the write path waits for the printer to become ready.
    virtual void SetWaitHandshake(bool ticked) = 0;
    virtual void ShowWaitHandshake(bool visible) = 0;
};
