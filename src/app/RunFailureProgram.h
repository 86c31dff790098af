#pragma once
// quorvel started by a command-line run that has failed, to show on the
// display what the run said on standard error (its argument), in a box that
// stays after the run has ended, until the person closes it.

namespace RunFailureProgram {

inline constexpr char kSwitch[] = "--show-run-failure";

// Whether the command line starts the program for that.
bool Called(int argc, char** argv);

int Main(int argc, char** argv);

} // namespace RunFailureProgram
