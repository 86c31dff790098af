#pragma once
// Keeps the program answering while a script runs: feeds the progress window,
// asks the pause question and passes the user's cancel on to the run.

#include <QTimer>

#include <cstdint>

class clsCommuncation;
class ExecuteScriptDisplay;
class clsScriptProcessor;

class ScriptIdleCheck {
public:
    ScriptIdleCheck(clsScriptProcessor& processor, clsCommuncation& connection, ExecuteScriptDisplay& display);

    // The Pause key asks for it; the next check asks the user.
    bool bolPauseScript = false;

    // The handler of the interpreter's IdleCheck.
    void IdleCheck(bool& Cancel);

private:
    // A single command can write for minutes: between checks the count
    // follows what the printer takes until the run's transfer ends.
    void FollowTransfer();
    void ShowBytesWritten();

    clsScriptProcessor& m_processor;
    clsCommuncation& m_connection;
    ExecuteScriptDisplay& m_display;
    QTimer m_follow;
    int32_t m_shownPass = 0;
    qint64 m_shownBytes = -1;
};
