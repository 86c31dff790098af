// A question's program that behaves as the check that starts it asks (its
// first argument), for the questions shown by a program of their own.

#include "platform/QuestionProcess.h"

#include <QByteArray>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace {

// Until the asker closes its end or kills this program.
void WaitForTheAskersEnd()
{
    pollfd asker{STDIN_FILENO, POLLIN, 0};
    while (::poll(&asker, 1, -1) < 0) {
    }
}

bool Beat() { return ::write(STDOUT_FILENO, "alive\n", 6) == 6; }

// Beats every few milliseconds, for that long or (-1) until the asker's end.
bool BeatFor(int milliseconds)
{
    constexpr int kBeatMs = 50;
    pollfd asker{STDIN_FILENO, POLLIN, 0};
    for (int passed = 0; milliseconds < 0 || passed < milliseconds; passed += kBeatMs) {
        if (!Beat())
            return false;
        if (::poll(&asker, 1, kBeatMs) > 0)
            return true;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string behaviour = argc > 1 ? argv[1] : "";
    // An asker of its own, whose question goes to a copy of this program that
    // says its window shows and then neither answers nor reads any more.
    if (behaviour == "asker" && argc > 2) {
        const QCoreApplication application(argc, argv);
        (void)platform::AskInProgram(
            {QCoreApplication::applicationFilePath(), {QStringLiteral("stuck"), QString::fromLocal8Bit(argv[2])}},
            "question", {});
        return 0;
    }
    if (argc > 2) {
        // Where the check learns this program's number.
        std::FILE* named = std::fopen(argv[2], "w");
        if (!named)
            return 2;
        std::fprintf(named, "%d", int(::getpid()));
        std::fclose(named);
    }
    const std::optional<QByteArray> question = platform::ReadQuestion(STDIN_FILENO);
    if (!question)
        return 2;
    if (behaviour == "exit")
        return 3;
    if (behaviour == "crash")
        std::raise(SIGKILL);
    if (behaviour == "garbage")
        return ::write(STDOUT_FILENO, "hello\n", 6) == 6 ? 0 : 2;
    if (behaviour == "answer at once")
        return platform::TellAnswer(STDOUT_FILENO, "at once") ? 0 : 2;
    if (behaviour == "silent") {
        WaitForTheAskersEnd();
        return 0;
    }
    if (behaviour == "display failed")
        return platform::kQuestionDisplayFailed;
    // Starts for longer than the asker's bound, saying all along that its display answers.
    if (behaviour == "slow start" && !BeatFor(2500))
        return 2;
    if (!platform::TellShowing(STDOUT_FILENO))
        return 2;
    if (behaviour == "answer" || behaviour == "slow start")
        return platform::TellAnswer(STDOUT_FILENO, "echo:" + *question) ? 0 : 2;
    if (behaviour == "display failed after showing")
        return platform::kQuestionDisplayFailed;
    if (behaviour == "beating")
        return BeatFor(-1) ? 0 : 2;
    // As a program held by a display that stalls while its window shows.
    if (behaviour == "stopped once shown") {
        if (!BeatFor(200))
            return 2;
        std::raise(SIGSTOP);
    }
    if (behaviour == "crash-shown")
        std::raise(SIGKILL);
    if (behaviour == "stuck")
        for (;;)
            ::pause();
    if (behaviour == "oversized") {
        const QByteArray answer = "answer " + QByteArray(platform::kMaxAnswerBytes + 1, 'a') + '\n';
        return ::write(STDOUT_FILENO, answer.constData(), size_t(answer.size())) == answer.size() ? 0 : 2;
    }
    WaitForTheAskersEnd();
    return 0;
}
