#pragma once
// quorvel started by a command-line run to show the run's progress window on
// the display (RunProgressCopy): the window shows the state the run's lines
// on standard input describe (RunProgressLines.h), says "alive" on standard
// output after each round trip to its display and "cancel" for its Cancel
// and close box. The end of its input (the run ended) ends it with status 0;
// a display that cannot be used, or a line from the run that cannot be read,
// with status 1.

namespace RunProgressProgram {

inline constexpr char kSwitch[] = "--show-run-progress";

// Whether the command line starts the program for that.
bool Called(int argc, char** argv);

int Main(int argc, char** argv);

} // namespace RunProgressProgram
