#pragma once
// Drives a real program's windows on a private display from outside, as a
// person would: waits for a window by its title, gives it the keyboard and
// types into it (xdotool).

#include "Xdotool.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace qvtest {

// How long a step waits for its window.
inline constexpr int kStepTimeoutMs = 60000;

// Waits for a visible window whose title matches, gives it the keyboard and
// types into it.
struct Step {
    const char* what;
    QString window;
    QStringList keys;
};

// False, with the reason in failure, when the window does not come in time or
// the keys cannot be given to it.
inline bool Perform(const Step& step, const QString& display, const QProcess& program, std::string& failure)
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    const XdotoolOutcome found = WaitForVisibleWindow(step.window, display, program, deadline);
    if (!found.done) {
        failure = std::string("waiting until ") + step.what + ": " + found.error;
        return false;
    }
    const QString window = QString::fromLatin1(found.output);
    const XdotoolOutcome typed =
        RunXdotool(QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), window} + step.keys, display,
                   program, deadline);
    if (!typed.done)
        failure = std::string("xdotool failed where ") + step.what + ": " + typed.error;
    return typed.done;
}

} // namespace qvtest
