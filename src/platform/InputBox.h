#pragma once
// The input box of the engine: a prompt and a one-line text field with OK and
// Cancel, answered by the installed handler (the input window in the program,
// scripted answers in tests).

#include <QString>

#include <functional>

namespace platform {

struct InputBoxRequest {
    QString prompt;
    QString title;
    // The field's text at the start.
    QString defaultText;
};

// The text of the field when OK was pressed, empty for Cancel.
using InputBoxHandler = std::function<QString(const InputBoxRequest&)>;

// The entered text; empty for Cancel, for closing the box, and without a handler.
QString InputBox(const InputBoxRequest& request);

// Installs the handler and returns the one it replaces.
InputBoxHandler SetInputBoxHandler(InputBoxHandler handler);
bool HasInputBoxHandler();

} // namespace platform
