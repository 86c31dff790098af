#pragma once
// The running check once more, in a child process of the same test program,
// where a folder cannot be written, also for root, who passes every permission
// bit: the folder is laid read-only over itself in a private mount namespace,
// or, where no namespace can be made, root runs the check as an unprivileged
// user. The child finds itself by InReadOnlyFolderRun().

#include <QByteArray>
#include <QString>

namespace qvtest {

struct ReadOnlyFolderRun {
    // Why no way to run the check that way exists here; empty when it ran.
    QString unavailable;
    // Whether the check ran and passed there.
    bool passed = false;
    // What the child wrote, for the failure message.
    QByteArray output;
};

// Runs the check being run now again with folder read-only, and waits for it.
ReadOnlyFolderRun RunCheckWithFolderReadOnly(const QString& folder);

// Whether this process is such a child run.
bool InReadOnlyFolderRun();

} // namespace qvtest
