#include "ScriptQuestionRelay.h"

#include "ScriptQuestion.h"
#include "platform/QuestionProcess.h"

#include <QCoreApplication>

#include <cstdio>

namespace ScriptQuestionRelay {
namespace {

struct Relay {
    QString display;
    std::function<bool()> cancelled;
    // The display failed a question's program before its window showed: the
    // rest of the run asks no more.
    bool displayFailed = false;
    // A question's copy is being shown.
    bool asking = false;
};

Relay& Installed()
{
    static Relay relay;
    return relay;
}

bool Cancelled() { return Installed().cancelled && Installed().cancelled(); }

// The answer from the program on the display; none when it gave none, which
// is said unless the run was cancelled meanwhile or the program has said it.
std::optional<ScriptQuestion::Answer> Asked(const ScriptQuestion::Request& request)
{
    Relay& relay = Installed();
    if (Cancelled() || relay.displayFailed)
        return std::nullopt;
    relay.asking = true;
    const platform::QuestionOutcome outcome = platform::AskInProgram(
        {QCoreApplication::applicationFilePath(), {QString::fromLatin1(ScriptQuestion::kSwitch)}},
        ScriptQuestion::EncodeRequest(request), relay.cancelled);
    relay.asking = false;
    relay.displayFailed = relay.displayFailed || outcome.displayFailed;
    if (outcome.cancelled || outcome.displayFailed)
        return std::nullopt;
    QString failure = outcome.failure;
    if (outcome.answer) {
        if (auto answer = ScriptQuestion::DecodeAnswer(request, *outcome.answer))
            return answer;
        failure = QStringLiteral("its answer is none the question can have");
    }
    std::fprintf(stderr, "Quorvel: the script's question got no answer on %s: %s; it takes its cautious answer.\n",
                 qUtf8Printable(relay.display), qUtf8Printable(failure));
    return std::nullopt;
}

// The answer of that kind, or the one a run without a display takes.
template <typename Kind, typename Request> Kind AskedOr(const Request& request, Kind cautious)
{
    const std::optional<ScriptQuestion::Answer> answer = Asked(request);
    return answer ? std::get<Kind>(*answer) : cautious;
}

} // namespace

bool DisplayFailed()
{
    Relay& relay = Installed();
    const bool said = relay.displayFailed || relay.asking;
    relay.displayFailed = true;
    return said;
}

void Install(const QString& display, std::function<bool()> cancelled)
{
    Installed() = {display, std::move(cancelled)};
    // Scripted message boxes mean nobody is there to answer a file dialog either.
    const bool scripted = platform::HasMessageBoxHandler();
    if (!scripted)
        platform::SetMessageBoxHandler([](const platform::MessageRequest& request) {
            const std::optional<ScriptQuestion::Answer> answer = Asked(request);
            if (answer)
                return std::get<int32_t>(*answer);
            return Cancelled() ? platform::MostCautiousAnswer(request.buttons) : platform::AnswerWithoutWindow(request);
        });
    if (!mdlGeneral::HasPickListHandler())
        mdlGeneral::SetPickListHandler(
            [](const mdlGeneral::PickListRequest& request) { return AskedOr<int32_t>(request, -1); });
    if (!platform::HasInputBoxHandler())
        platform::SetInputBoxHandler(
            [](const platform::InputBoxRequest& request) { return AskedOr<QString>(request, QString()); });
    if (!platform::HasPopupMenuHandler())
        platform::SetPopupMenuHandler(
            [](const platform::PopupMenuRequest& request) { return AskedOr<int32_t>(request, 0); });
    if (!scripted && !platform::HasFileDialogHandler())
        platform::SetFileDialogHandler([](const platform::FileDialogRequest& request) {
            return AskedOr<platform::FileDialogAnswer>(request, {});
        });
}

} // namespace ScriptQuestionRelay
