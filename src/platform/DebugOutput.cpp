#include "DebugOutput.h"

// Debug lines of the category are off unless a logging rule turns them on.
Q_LOGGING_CATEGORY(lcQuorvelTrace, "quorvel.trace", QtInfoMsg)

namespace platform {
namespace {
bool g_traceEnabled = false;
} // namespace

void DebugOutput(const QString& text)
{
    if (g_traceEnabled || lcQuorvelTrace().isDebugEnabled())
        QMessageLogger(nullptr, 0, nullptr, lcQuorvelTrace().categoryName()).debug().noquote() << text;
}

void SetTraceEnabled(bool enabled) { g_traceEnabled = enabled; }

} // namespace platform
