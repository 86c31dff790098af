#pragma once
// The developer's trace channel (what a debugger shows), in place of the
// system debug-string service.

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcQuorvelTrace)

namespace platform {

// Writes one trace line while tracing is on; the line end is the channel's own.
void DebugOutput(const QString& text);
// Tracing is off unless the debugging mode switches it on, or the developer
// enables the category "quorvel.trace" through Qt's logging rules.
void SetTraceEnabled(bool enabled);

} // namespace platform
