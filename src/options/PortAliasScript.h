#pragma once
// The settings lines of a new port alias: CONFIGSET commands that put the
// connection back into the current port configuration when the alias runs.

#include <QString>

class clsCommuncationSettings;

struct PortAliasScript {
    // The lines, each ending in a carriage return and a line feed; empty when refused.
    QString lines;
    // Why a value cannot be written into a script; empty when the lines are made.
    QString refusal;
};

namespace PortAliasScripts {

// The kind lines of a serial or parallel transmit port (decided by the stored
// port, not by the port opened last), then the advanced options of the port's
// kind with their stored values when includeAdvanced, then the transmit port
// itself. Every line but the last keeps the connection as it is, so that the
// script reopens it once, after all settings are in place. A value holding a
// quote, an angle bracket or a line break would end its command early and is
// refused instead.
PortAliasScript Build(const clsCommuncationSettings& settings, bool includeAdvanced);

} // namespace PortAliasScripts
