#pragma once
// Message boxes of the engine: one entry point, answered by the installed
// handler (the real dialog in the program, scripted answers in tests).

#include <QString>

#include <functional>

namespace platform {

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };

// Answers keep their stored numbers: callers and peers compare them.
enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MessageRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
};

using MessageBoxHandler = std::function<int(const MessageRequest&)>;

// Shows the message and returns the answer. Without a handler the message goes
// to standard error and the most cautious answer (the last button) is taken.
int MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
           const QString& title = QString());

// Installs the handler and returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The caption used when a caller gives none.
QString ProgramTitle();

} // namespace platform
