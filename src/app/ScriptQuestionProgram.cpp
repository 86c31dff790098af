#include "ScriptQuestionProgram.h"

#include "ProgramCopyStart.h"
#include "ScriptQuestion.h"
#include "core/FrmPickList.h"
#include "platform/DisplayHeartbeat.h"
#include "platform/FileDialogWindow.h"
#include "platform/MessageBoxDialog.h"
#include "platform/PlatformStart.h"
#include "platform/QuestionProcess.h"
#include "platform/ScriptDialogWindows.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace ScriptQuestionProgram {

// The asker gives up on a program that has not shown its window, or said
// that its display answers, by then; the program's own bounds end it first.
static_assert(platform::kQuestionShowingMs > platform::kDisplayAnswerMs + int(platform::PlatformStart::kBound.count()));

bool Called(int argc, char** argv) { return argc == 2 && std::strcmp(argv[1], ScriptQuestion::kSwitch) == 0; }

int Main(int argc, char** argv)
{
    const std::optional<QByteArray> line = platform::ReadQuestion(STDIN_FILENO);
    const std::optional<ScriptQuestion::Request> request = line ? ScriptQuestion::DecodeRequest(*line) : std::nullopt;
    if (!request) {
        std::fputs("Quorvel: the script's question came incomplete or damaged; nothing was shown.\n", stderr);
        return 1;
    }
    // The run takes the cautious answers when the display fails this program
    // (kQuestionDisplayFailed), and asks no more: this sentence is the only
    // one that says so.
    const QString need =
        QStringLiteral("Quorvel: the script's questions take their cautious answers; showing them needs a display");
    ProgramCopyStart start(argc, argv, need, platform::kQuestionDisplayFailed);
    if (!start.Started())
        return platform::kQuestionDisplayFailed;
    platform::InstallMessageBoxDialogs();
    FrmPickList::Install();
    platform::InstallScriptDialogs();
    platform::InstallFileDialogs();

    // The asker keeps standard input open while it waits, and reads the
    // heartbeat: the end of either (the run cancelled, or gone) takes the
    // question down unanswered.
    bool abandoned = false;
    const auto abandon = [&abandoned] {
        abandoned = true;
        QCoreApplication::exit(1);
    };
    QSocketNotifier asker(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&asker, &QSocketNotifier::activated, &asker, [&asker, abandon] {
        asker.setEnabled(false);
        abandon();
    });
    // From the platform's start on, the run hears after every round trip to
    // the display, and gives up on a display that stalls.
    platform::DisplayHeartbeat heartbeat(STDOUT_FILENO);
    QObject::connect(&heartbeat, &platform::DisplayHeartbeat::RunGone, &heartbeat, abandon);
    const ScriptQuestion::Shown shown = ScriptQuestion::ShownInWindow(*request);
    QObject::connect(&start.Held(), &platform::PlatformStart::FirstWindowShown, [&shown] {
        (void)platform::TellShowing(STDOUT_FILENO);
        for (const QString& whole : shown.cut)
            std::fprintf(stderr,
                         "Quorvel: the script's question is longer than its window shows; its whole text:\n%s\n",
                         qUtf8Printable(whole));
    });
    const ScriptQuestion::Answer answer = ScriptQuestion::AskHere(shown.request);
    if (abandoned)
        return 1;
    return platform::TellAnswer(STDOUT_FILENO, ScriptQuestion::EncodeAnswer(answer)) ? 0 : 1;
}

} // namespace ScriptQuestionProgram
