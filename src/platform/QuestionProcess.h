#pragma once
// A question shown by a program of its own, so that nothing its display does
// (no answer, a crash of its platform, silence after any number of answers)
// can reach the one that asks. The asking side starts the program from an
// argument list and writes the request as one line to its standard input,
// which stays open while it waits, so that the program learns of an asker
// that has gone. The program says "showing" on a line of its standard output
// once its window is on the screen, then "answer " and the answer on one line
// (a question with nothing to show answers at once), and ends. Requests and answers are bytes without a line end, at
// most kMaxRequestBytes and kMaxAnswerBytes long.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

inline constexpr qsizetype kMaxRequestBytes = 8 << 20;
inline constexpr qsizetype kMaxAnswerBytes = 1 << 20;
// How long the program has to say that its window shows. Once it has, the
// wait is as long as the person takes.
inline constexpr int kQuestionShowingMs = 15000;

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
};

// Asks in the program and waits in the event loop for the answer. A program
// that cannot start, ends or writes anything else without answering, or has
// not said that its window shows within showingMs, gives no answer; once
// cancelled() is true (looked at every few milliseconds) the program is
// ended and the outcome is cancelled.
QuestionOutcome AskInProgram(const QuestionProgram& program, const QByteArray& request,
                             const std::function<bool()>& cancelled, int showingMs = kQuestionShowingMs);

// The program's side: the request from the descriptor, read up to its line
// end; none when it ends first, runs over kMaxRequestBytes, or has more after.
std::optional<QByteArray> ReadQuestion(int descriptor);
// Says that the question's window shows.
bool TellShowing(int descriptor);
// Writes the answer; false for one that cannot travel (a line end in it, too
// long) or a write that fails.
bool TellAnswer(int descriptor, const QByteArray& answer);

} // namespace platform
