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
    case MsgButtons::OK: return vbOK;
    case MsgButtons::OKCancel: return vbCancel;
    case MsgButtons::AbortRetryIgnore: return vbIgnore;
    case MsgButtons::YesNoCancel: return vbCancel;
    case MsgButtons::YesNo: return vbNo;
    case MsgButtons::RetryCancel: return vbCancel;
    }
    return vbCancel;
}
} // namespace

int MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    MessageRequest request{text, title.isEmpty() ? ProgramTitle() : title, buttons, icon};
    if (Handler())
        return Handler()(request);
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.title), qUtf8Printable(text));
    return MostCautiousAnswer(buttons);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

QString ProgramTitle() { return QStringLiteral("Quorvel"); }

} // namespace platform
