#pragma once
// quorvel started by a command-line run that has failed, to show on the
// display what the run said on standard error, in a box that stays after the
// run has ended, until the person closes it. Its arguments after the switch:
// the box's title (FailureTitle), then the text.

#include <QString>

namespace RunFailureProgram {

inline constexpr char kSwitch[] = "--show-run-failure";

// The title of the box for the run of that file ("" for none named).
QString FailureTitle(const QString& file);

// Whether the command line starts the program for that.
bool Called(int argc, char** argv);

int Main(int argc, char** argv);

} // namespace RunFailureProgram
