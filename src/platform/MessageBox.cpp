#include "MessageBox.h"

#include "QuestionFilter.h"

#include <iterator>

namespace platform {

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

int AnswerWithoutWindow(const MessageRequest& request)
{
    QString text = request.text;
    if (!request.detail.isEmpty())
        text += QLatin1Char('\n') + request.detail;
    for (const QString& item : request.items)
        text += QStringLiteral("\n  ") + item;
    SayUnasked(request.title, text);
    return MostCautiousAnswer(request.buttons);
}

namespace {
FilteredQuestion<MessageRequest, int>& Question()
{
    static FilteredQuestion<MessageRequest, int> question(&AnswerWithoutWindow);
    return question;
}

// A script's box keeps the title it was given, even an empty one.
int Ask(MessageRequest request, bool titleGiven = false)
{
    if (request.title.isEmpty() && !titleGiven && !request.askedByScript)
        request.title = ProgramTitle();
    return Question().Ask(request, request.askedByScript ? Asker::Script : Asker::Program);
}

MessageRequest Request(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon, int32_t helpContext)
{
    MessageRequest request;
    request.text = text;
    request.title = title;
    request.buttons = buttons;
    request.icon = icon;
    request.helpContext = helpContext;
    return request;
}
} // namespace

int MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int32_t helpContext)
{
    return Ask(Request(text, title, buttons, icon, helpContext));
}

int MsgBox(const MessageRequest& request) { return Ask(request); }

MessageRequest RequestFromStyle(uint32_t style)
{
    static constexpr MsgButtons kButtons[] = {
        MsgButtons::OK,          MsgButtons::OKCancel, MsgButtons::AbortRetryIgnore,
        MsgButtons::YesNoCancel, MsgButtons::YesNo,    MsgButtons::RetryCancel};
    static constexpr int32_t kButtonCounts[] = {1, 2, 3, 3, 2, 2};
    static constexpr MsgIcon kIcons[] = {MsgIcon::None, MsgIcon::Critical, MsgIcon::Question, MsgIcon::Exclamation,
                                         MsgIcon::Information};
    MessageRequest request;
    const uint32_t buttons = style & 0xF;
    const uint32_t icon = (style >> 4) & 0xF;
    const auto defaultButton = int32_t((style >> 8) & 0xF);
    if (buttons < std::size(kButtons)) {
        request.buttons = kButtons[buttons];
        request.defaultButton = defaultButton < kButtonCounts[buttons] ? defaultButton : 0;
    }
    if (icon < std::size(kIcons))
        request.icon = kIcons[icon];
    return request;
}

namespace {
MessageRequest StyledRequest(const QString& text, uint32_t style, const QString& title)
{
    MessageRequest request = RequestFromStyle(style);
    request.text = text;
    request.title = title;
    return request;
}
} // namespace

int MsgBoxStyled(const QString& text, uint32_t style, const QString& title)
{
    return Ask(StyledRequest(text, style, title), true);
}

int ScriptMsgBox(const QString& text, uint32_t style, const QString& title)
{
    MessageRequest request = StyledRequest(text, style, title);
    request.askedByScript = true;
    return Ask(request, true);
}

int MsgBoxToAll(const QString& text, const QString& title, bool& allPicked)
{
    const int answer = Ask(Request(text, title, MsgButtons::YesNoCancelToAll, MsgIcon::Question, kNoHelp));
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

int ScriptErrorBox(const QString& text, const QString& title, const ScriptErrorView& script, int32_t helpContext)
{
    MessageRequest request = Request(text, title, MsgButtons::ScriptError, MsgIcon::Critical, helpContext);
    request.script = script;
    return Ask(request) == vbYes ? vbYes : vbOK;
}

bool ProgramQuestionsShown() { return Question().HasHandler() && QuestionShown(Asker::Program); }

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) { return Question().Install(std::move(handler)); }

bool HasMessageBoxHandler() { return Question().HasHandler(); }

namespace {
QString& Title()
{
    static QString title = QStringLiteral("Quorvel");
    return title;
}
} // namespace

QString ProgramTitle() { return Title(); }

void SetProgramTitle(const QString& title) { Title() = title; }

} // namespace platform
