#pragma once
// The windowless half of start-up: registry, command line, settings file and
// the three settings objects; and the optional start-up log.

#include "core/StartupCommandLine.h"

class clsCommuncation;
class SettingsNode;

#include <QDateTime>
#include <QStringList>

namespace Startup {

void WriteWelcome();

// Binds a settings object to its branch of the shared settings document and loads it.
void BindSettings(SettingsNode& settings, const QString& branchPath);

// Creates the registry, reads the command line, reads the settings file and
// binds the connection's, the general and the emulator settings. False when the
// program must end at once (the user has been told why).
bool PrepareCore(const QStringList& arguments, clsCommuncation& connection, StartupCommandLine& commandLine,
                 bool& bolSettingFileWasJustCreated);

// Appends the start-up header to the log, when the general settings ask for it.
void AppendStartupLog(const QString& logFile, const QDateTime& now, bool debugMode);

} // namespace Startup
