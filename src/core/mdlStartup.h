#pragma once
// The windowless half of start-up: registry, command line, settings file and
// the three settings objects; and the optional start-up log.

#include "clsStartupCommandLine.h"

#include <QDateTime>
#include <QStringList>

namespace mdlStartup {

void WriteWelcome();

// Creates the registry, reads the command line and binds and loads the general,
// communication and emulator settings. False when the program must end at once
// (the user has been told why).
bool PrepareCore(const QStringList& arguments, clsStartupCommandLine& commandLine, bool& bolSettingFileWasJustCreated);

// Appends the start-up header to the log, when the general settings ask for it.
void AppendStartupLog(const QString& logFile, const QDateTime& now, bool debugMode);

} // namespace mdlStartup
