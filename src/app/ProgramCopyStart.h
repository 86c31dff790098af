#pragma once
// The start of a copy of quorvel that shows a window for a command-line run:
// the display it is offered is judged first, its platform's start is held to
// a bound (platform::PlatformStart), and the application is named as the
// program's own. Without a usable display it says why on standard error and
// has no application.

#include "platform/DisplayEnvironment.h"
#include "platform/PlatformStart.h"

#include <QApplication>
#include <QString>

#include <optional>

class ProgramCopyStart {
public:
    // need: what the copy needs the display for, as its sentences begin
    // ("Quorvel needs a display to show the run's progress"). Only the first
    // toolkitArguments of argv reach the toolkit: the rest are the copy's own.
    // failedStatus: the status the copy ends with when its display fails it,
    // so that the run can tell that from the copy's other failures.
    ProgramCopyStart(int toolkitArguments, char** argv, const QString& need, int failedStatus = 1);
    ProgramCopyStart(const ProgramCopyStart&) = delete;
    ProgramCopyStart& operator=(const ProgramCopyStart&) = delete;

    // False when no display can be used: the copy ends with failedStatus.
    [[nodiscard]] bool Started() const { return m_application.has_value(); }
    // The bound on the start, held until the first window shows; only once Started.
    platform::PlatformStart& Held() { return *m_start; }

private:
    platform::DisplayOffer m_offer;
    std::optional<platform::PlatformStart> m_start;
    std::optional<platform::PlatformArguments> m_arguments;
    std::optional<QApplication> m_application;
};
