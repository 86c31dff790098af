#pragma once
// Glyphora's global error handler: the error log, the user's choice how to go
// on, and the trap that reports a failing procedure at its boundary.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

namespace GlyphoraError {

struct ErrorReport {
    QString location; // "Module:Procedure"
    int32_t number = 0;
    QString source;
    QString description;
    int32_t controlPoint = 0;
};

// What the error window answers; the numbers are the window's own.
enum Choice : int { TryToResume = 0, TryToSaveAndTerminate = 1, AbortOperation = 2 };
enum class Outcome { Resume, Leave };

// The log record, lines ending in CR LF and the record in an empty line.
QString ErrorRecord(const ErrorReport& report, const QDateTime& when);

// The log file: in the user's writable data folder, since the program's own
// folder is not writable for its users. Dotfile managers lay the folder out as
// a link to a folder of the user's: its own link is followed, and the rule for
// the user's private files applies from its end down, where nothing is.
QString ErrorLogFolder();
QString ErrorLogPath();
// Makes the log's folder, readable by its user only, under the rule for the
// user's private files. Empty when it may hold them, otherwise why not.
[[nodiscard]] QString PrepareLogFolder();
// Where Try to Save and Terminate leaves the font before the program ends.
QString RecoveryFontPath();
// Writes the font as it is held, privately, to a recovery file in the log's
// folder, replacing the file only with a complete one. Empty when it is
// written, otherwise why not.
[[nodiscard]] QString SaveRecoveryCopy(const QString& path);

// Shows the record and returns the user's choice; the window installs the real one.
using ErrorPrompt = std::function<int(const QString& record)>;
ErrorPrompt SetErrorPrompt(ErrorPrompt prompt);

// Ends the program; tests replace it so that they outlive a fatal choice.
using ProgramEnd = std::function<void(int code)>;
ProgramEnd SetProgramEnd(ProgramEnd end);

Outcome GlobalErrorHandler(const ErrorReport& report);

// Runs a procedure; with trapping on, an exception it throws goes to the
// handler under the location and the procedure is left.
Outcome Trap(const QString& location, const std::function<void()>& procedure);

void EnableErrorTrapping();

// A failure that nothing caught (a failed allocation in the middle of an
// event) ends the program as its own error: the record is logged and shown on
// standard error, the font is kept as the recovery copy, and the status is 1.
// Installed before anything else can fail; it holds a little memory back
// for the record.
void TrapUncaughtFailures();

QString GetErrorText(int32_t code);
void ShowWriteError(const QString& text);

} // namespace GlyphoraError
