#pragma once
// Keeps the program answering while a script runs: feeds the progress window,
// asks the pause question and passes the user's cancel on to the run.

#include <cstdint>

class clsCommuncation;
class ExecuteScriptDisplay;
class clsScriptProcessor;

class ScriptIdleCheck {
public:
    ScriptIdleCheck(clsScriptProcessor& processor, clsCommuncation& connection, ExecuteScriptDisplay& display)
        : m_processor(processor),
          m_connection(connection),
          m_display(display)
    {
    }

    // The Pause key asks for it; the next check asks the user.
    bool bolPauseScript = false;

    // The handler of the interpreter's IdleCheck.
    void IdleCheck(bool& Cancel);

private:
    clsScriptProcessor& m_processor;
    clsCommuncation& m_connection;
    ExecuteScriptDisplay& m_display;
    int32_t m_shownPass = 0;
};
