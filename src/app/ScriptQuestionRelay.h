#pragma once
// The questions a script asks in its own words during a command-line run, on
// a display: the run itself draws nowhere, so that no display can hold or end
// its job, and each question is shown by a short-lived copy of the program on
// the display (ScriptQuestionProgram). When that copy cannot start, fails,
// stalls or crashes, the question takes its cautious answer, said on standard
// error with the display named, as in a run without a display. Once a copy
// could not use the display, the run's further questions take their cautious
// answers at once, without another word.

#include <QString>

#include <functional>

namespace ScriptQuestionRelay {

// For the questions no handler answers already (a test's): display names
// where they show ("the display named by DISPLAY (:0)"); cancelled() is true
// once the run is being cancelled, which ends the question being shown. The
// program's own questions are left to standard error.
void Install(const QString& display, std::function<bool()> cancelled);
// Another copy of the run could not use the display: the further questions
// take their cautious answers at once, without a word. True when a question
// has said it, or a question's copy being shown now will (the display that
// failed the other copy fails it too, and it says so in its own words).
bool DisplayFailed();

} // namespace ScriptQuestionRelay
