#include "ScriptQuestionProgram.h"

#include "ScriptQuestion.h"
#include "core/FrmPickList.h"
#include "platform/DisplayEnvironment.h"
#include "platform/FileDialogWindow.h"
#include "platform/MessageBoxDialog.h"
#include "platform/PlatformStart.h"
#include "platform/QuestionProcess.h"
#include "platform/ScriptDialogWindows.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace ScriptQuestionProgram {

// The asker gives up on a program that has not shown its window by then; the
// program's own bounds end it first.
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
    const QString need = QStringLiteral("Quorvel needs a display to show the script's question");
    const platform::DisplayOffer offer = platform::OfferedDisplay();
    if (offer.state != platform::DisplayOffer::Reachable) {
        std::fprintf(stderr, "%s, and %s.\n", qUtf8Printable(need), qUtf8Printable(offer.Missing()));
        return 1;
    }
    platform::PlatformStart start(offer, need);
    platform::PlatformArguments arguments(argc, argv, offer.platform);
    QApplication application(arguments.Count(), arguments.Values());
    start.ApplicationMade();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));
    platform::InstallMessageBoxDialogs();
    FrmPickList::Install();
    platform::InstallScriptDialogs();
    platform::InstallFileDialogs();

    QObject::connect(&start, &platform::PlatformStart::FirstWindowShown,
                     [] { (void)platform::TellShowing(STDOUT_FILENO); });
    // The asker keeps standard input open while it waits: its end (the run
    // cancelled, or gone) takes the question down unanswered.
    bool abandoned = false;
    QSocketNotifier asker(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&asker, &QSocketNotifier::activated, &asker, [&abandoned, &asker] {
        abandoned = true;
        asker.setEnabled(false);
        QCoreApplication::exit(1);
    });
    const ScriptQuestion::Answer answer = ScriptQuestion::AskHere(*request);
    if (abandoned)
        return 1;
    return platform::TellAnswer(STDOUT_FILENO, ScriptQuestion::EncodeAnswer(answer)) ? 0 : 1;
}

} // namespace ScriptQuestionProgram
