#pragma once
// A command-line run's job ("quorvel -EXE"), which draws nowhere, and what
// it shows on the display the environment names: its progress window, by a
// copy of the program it feeds (RunProgressCopy); and, when it fails, what it
// said on standard error, in a box that a copy of its own keeps on the screen
// after the run has ended. Without a display it says all on standard error.
// A run to "Emulation Mode" says that its output is not kept.

#include "RunFailureNotice.h"

#include <QString>

#include <functional>
#include <memory>

class ConnectionScriptWork;
class RunProgressCopy;
class frmMain;

class CommandLineJob {
public:
    // file: the job's, as the command line names it. signalled: true once a
    // signal has asked for the run's end, which the run tells in its own words.
    CommandLineJob(QString file, std::function<bool()> signalled);
    ~CommandLineJob();
    CommandLineJob(const CommandLineJob&) = delete;
    CommandLineJob& operator=(const CommandLineJob&) = delete;

    // Where the job's windows show, as a clause ("the display named by
    // DISPLAY (:0)"); empty when the environment names none that draws.
    const QString& Display() const { return m_display; }

    // Runs the file's script in the window's run; true when it ran to its end.
    [[nodiscard]] bool Execute(frmMain& window, const QString& file);

    // The end of the run with its status, which it returns: a failure is
    // shown on the display (not a cancel, which the person asked for).
    int Ended(int status);

private:
    QString m_file;
    std::function<bool()> m_signalled;
    QString m_display;
    RunFailureNotice m_said;
    std::unique_ptr<ConnectionScriptWork> m_work;
    std::unique_ptr<RunProgressCopy> m_progress;
    bool m_cancelled = false;
    // A copy could not use the display: no further copy tries it.
    bool m_displayFailed = false;
};
