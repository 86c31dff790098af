#include "DebugOutput.h"

Q_LOGGING_CATEGORY(lcQuorvelTrace, "quorvel.trace")

namespace platform {

void DebugOutput(const QString& text)
{
    qCDebug(lcQuorvelTrace).noquote() << text;
}

} // namespace platform
