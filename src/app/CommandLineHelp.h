#pragma once
// "--help" and "--version", answered before the application object exists:
// a user's first try on the command line needs no display.

#include <optional>

namespace CommandLineHelp {

enum class Program { Quorvel, QVUpdate, Glyphora };

// When an argument is "--help" or "--version" (not the value of a switch that
// takes one), prints the usage or the version to standard output and gives
// the exit status; otherwise prints nothing and gives nothing.
[[nodiscard]] std::optional<int> Answer(Program program, int argc, const char* const* argv);

} // namespace CommandLineHelp
