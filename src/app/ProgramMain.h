#pragma once
// The program's start-up and its orderly end.

class QApplication;

namespace ProgramMain {

// Runs start-up up to the visible main window; returns the exit code of an
// early end, or -1 when the program goes on running on its windows.
int Main(QApplication& application);

// Unloads every window and releases the registry.
void ShutdownApplication();

} // namespace ProgramMain
