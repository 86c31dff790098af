#include "MessageBox.h"

#include <cstdio>

namespace platform {
namespace {
MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

int MostCautiousAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK:
        return vbOK;
    case MsgButtons::OKCancel:
        return vbCancel;
    // Ignore would carry on past a failure that nobody has seen.
    case MsgButtons::AbortRetryIgnore:
        return vbAbort;
    case MsgButtons::YesNoCancel:
        return vbCancel;
    case MsgButtons::YesNo:
        return vbNo;
    case MsgButtons::RetryCancel:
        return vbCancel;
    case MsgButtons::YesNoCancelToAll:
        return vbCancel;
    case MsgButtons::ScriptError:
        return vbOK;
    }
    return vbCancel;
}

int Ask(MessageRequest request)
{
    if (request.title.isEmpty())
        request.title = ProgramTitle();
    if (Handler())
        return Handler()(request);
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.title), qUtf8Printable(request.text));
    return MostCautiousAnswer(request.buttons);
}
} // namespace

int MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    return Ask({text, title, buttons, icon, {}});
}

int MsgBoxToAll(const QString& text, const QString& title, bool& allPicked)
{
    const int answer = Ask({text, title, MsgButtons::YesNoCancelToAll, MsgIcon::Question, {}});
    allPicked = answer == vbYesToAll || answer == vbNoToAll;
    switch (answer) {
    case vbYes:
    case vbYesToAll:
        return vbYes;
    case vbNo:
    case vbNoToAll:
        return vbNo;
    default:
        return vbCancel;
    }
}

int ScriptErrorBox(const QString& text, const QString& title, const ScriptErrorView& script)
{
    return Ask({text, title, MsgButtons::ScriptError, MsgIcon::Critical, script}) == vbYes ? vbYes : vbOK;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool HasMessageBoxHandler() { return bool(Handler()); }

QString ProgramTitle() { return QStringLiteral("Quorvel"); }

} // namespace platform
