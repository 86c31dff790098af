#pragma once
// A question shown by a program of its own, so that nothing its display does
// (no answer, a crash of its platform, a stall at any time) can reach the one
// that asks. The asking side starts the program from an argument list and
// writes the request as one line to its standard input, which stays open
// while it waits, so that the program learns of an asker that has gone. On
// lines of its standard output the program says, from its platform's start
// on, the heartbeat's line after every round trip to its display
// (DisplayHeartbeat), "showing" once its window is on the screen, and at last
// "answer " and the answer (a question with nothing to show answers at once),
// and ends. A program that cannot use its display before its window shows
// says so on standard error and ends with kQuestionDisplayFailed. Requests and
// answers are bytes without a line end, at most kMaxRequestBytes and
// kMaxAnswerBytes long.

#include "DisplayHeartbeat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace platform {

inline constexpr qsizetype kMaxRequestBytes = 8 << 20;
inline constexpr qsizetype kMaxAnswerBytes = 1 << 20;
// How long the program has to say that its window shows, from its start or
// its last heartbeat. Once it has, the wait is as long as the person takes,
// as long as the heartbeat goes on.
inline constexpr int kQuestionShowingMs = 15000;
// The status of a program that could not use its display before its window
// showed: no display can be reached, it did not answer, or the window
// platform could not start on it.
inline constexpr int kQuestionDisplayFailed = 69;

struct QuestionBounds {
    int showingMs = kQuestionShowingMs;
    // How long a window that shows may stay without a heartbeat.
    std::chrono::milliseconds silence = kHeartbeatSilence;
};

struct QuestionProgram {
    QString path;
    QStringList arguments;
};

struct QuestionOutcome {
    // The answer as the program wrote it; none when it gave no answer.
    std::optional<QByteArray> answer;
    // Without an answer and not cancelled: why, as a clause for a message
    // ("its window did not show within 15 s").
    QString failure;
    bool cancelled = false;
    // The program could not use its display, and has said why.
    bool displayFailed = false;
};

// Asks in the program and waits in the event loop for the answer. A program
// that cannot start, ends or writes anything else without answering, has not
// said that its window shows within the bound, or whose window has gone
// silent for longer than the bound's silence, gives no answer and is ended;
// once cancelled() is true (looked at every few milliseconds) the program is
// ended and the outcome is cancelled.
QuestionOutcome AskInProgram(const QuestionProgram& program, const QByteArray& request,
                             const std::function<bool()>& cancelled, const QuestionBounds& bounds = {});

// The program's side: the request from the descriptor, read up to its line
// end; none when it ends first, runs over kMaxRequestBytes, or has more after.
std::optional<QByteArray> ReadQuestion(int descriptor);
// Says that the question's window shows.
bool TellShowing(int descriptor);
// Writes the answer; false for one that cannot travel (a line end in it, too
// long) or a write that fails.
bool TellAnswer(int descriptor, const QByteArray& answer);

} // namespace platform
