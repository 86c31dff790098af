#pragma once
// Message boxes of the engine: one entry point, answered by the installed
// handler (the real dialog in the program, scripted answers in tests).

#include <QString>

#include <cstdint>
#include <functional>

namespace platform {

// YesNoCancelToAll and ScriptError are the program's own boxes (MsgBoxToAll, ScriptErrorBox).
enum class MsgButtons {
    OK,
    OKCancel,
    AbortRetryIgnore,
    YesNoCancel,
    YesNo,
    RetryCancel,
    YesNoCancelToAll,
    ScriptError
};
enum class MsgIcon { None, Critical, Question, Exclamation, Information };

// Answers keep their stored numbers: callers and peers compare them.
enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };
// A handler's answers for Yes to All and No to All; MsgBoxToAll turns them into
// vbYes or vbNo with its "to All" flag, so they never reach a caller.
enum MsgToAllAnswer : int { vbYesToAll = 106, vbNoToAll = 107 };

// What the script error box shows below its message.
struct ScriptErrorView {
    QString scriptText; // line breaks as CR LF
    QString callStack;
    // The failing text, counted in scriptText with a line break as two characters.
    int32_t selStart = 0;
    int32_t selLength = 0;
    // Reveal In Script is offered.
    bool revealOption = false;
};

struct MessageRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    // Only for MsgButtons::ScriptError.
    ScriptErrorView script;
};

using MessageBoxHandler = std::function<int(const MessageRequest&)>;

// Shows the message and returns the answer. Without a handler the message goes
// to standard error and the most cautious answer is taken (Cancel, Abort or No;
// OK where it is the only button), so that a run nobody watches never waits.
int MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
           const QString& title = QString());

// Asks with Yes, No, Cancel, Yes to All and No to All. Answers vbYes, vbNo or
// vbCancel; allPicked tells whether the answer came from a "to All" button.
int MsgBoxToAll(const QString& text, const QString& title, bool& allPicked);

// The script runtime error box. Answers vbOK, or vbYes for Reveal In Script.
int ScriptErrorBox(const QString& text, const QString& title, const ScriptErrorView& script);

// Installs the handler and returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
bool HasMessageBoxHandler();

// The caption used when a caller gives none.
QString ProgramTitle();

} // namespace platform
