#pragma once
// Copies of the program that a command-line run starts to show something on
// a display, from an argument list, never through a shell.

#include <QString>
#include <QStringList>

namespace ProgramCopies {

// Starts the copy so that it stays after the run has ended: in a session of
// its own, holding none of the run's descriptors (a caller reading the run's
// output to its end is not kept waiting). False when it could not start.
[[nodiscard]] bool StartDetached(const QString& path, const QStringList& arguments);

} // namespace ProgramCopies
