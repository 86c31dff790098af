#pragma once
// Keeps the program answering while a script runs: feeds the progress window,
// asks the pause question and passes the user's cancel on to the run.

#include <cstdint>

class clsCommuncation;
class clsExecuteScriptDisplay;
class clsScriptProcessor;

class clsScriptIdleCheck {
public:
    clsScriptIdleCheck(clsScriptProcessor& processor, clsCommuncation& connection, clsExecuteScriptDisplay& display)
        : m_processor(processor), m_connection(connection), m_display(display)
    {
    }

    // The Pause key asks for it; the next check asks the user.
    bool bolPauseScript = false;

    // The handler of the interpreter's IdleCheck.
    void IdleCheck(bool& Cancel);

private:
    clsScriptProcessor& m_processor;
    clsCommuncation& m_connection;
    clsExecuteScriptDisplay& m_display;
    int32_t m_shownPass = 0;
};
