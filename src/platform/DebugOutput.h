#pragma once
// The developer's trace channel (what a debugger shows), in place of the
// system debug-string service.

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcQuorvelTrace)

namespace platform {

// Writes one trace line; the line end is the channel's own.
void DebugOutput(const QString& text);

} // namespace platform
