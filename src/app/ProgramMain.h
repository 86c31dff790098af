#pragma once
// The program's start-up and its orderly end.

#include <QStringList>

class QApplication;

namespace ProgramMain {

// Runs start-up up to the visible main window with the command line's
// arguments (without the program's name); returns the exit code of an early
// end or of a run from the command line, or -1 when the program goes on
// running on its windows.
int Main(QApplication& application, const QStringList& arguments = {});

// Unloads every window and releases the registry.
void ShutdownApplication();

} // namespace ProgramMain
