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
    ProgramCopyStart(int toolkitArguments, char** argv, const QString& need);
    ProgramCopyStart(const ProgramCopyStart&) = delete;
    ProgramCopyStart& operator=(const ProgramCopyStart&) = delete;

    // False when no display can be used: the copy ends with status 1.
    [[nodiscard]] bool Started() const { return m_application.has_value(); }

private:
    platform::DisplayOffer m_offer;
    std::optional<platform::PlatformStart> m_start;
    std::optional<platform::PlatformArguments> m_arguments;
    std::optional<QApplication> m_application;
};
