#pragma once
// quorvel started by a command-line run to show one question of its script on
// the display (ScriptQuestionRelay): reads the question from standard input,
// shows it with the program's usual window, says when the window shows and
// writes the answer to standard output (platform/QuestionProcess.h), with a
// heartbeat meanwhile. A display that cannot be used ends it with
// kQuestionDisplayFailed and a sentence naming the display; an asker that has
// gone ends it without an answer. A text too long for a window shows its
// start, and goes whole to standard error.

namespace ScriptQuestionProgram {

// Whether the command line starts the program for that.
bool Called(int argc, char** argv);

int Main(int argc, char** argv);

} // namespace ScriptQuestionProgram
