#pragma once
// What the printer command units share: the run's connection, and the hold
// that keeps a reply for the command that waits for it.

#include "comm/ReplyHold.h"
#include "comm/clsCommuncation.h"
#include "script/ScriptTokenizer.h"
#include "script/clsScriptCommandServices.h"

#include <cstdint>

namespace script::commands {

// The command runs as a component of an expression and delivers a value.
inline bool Nested(const ParsedCommand& record) { return record.Value.Mode == 1; }

// The connection of the run; null, with "Command not available" marking the
// command, when the processor has none.
clsCommuncation* RunConnection(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t& Status);

// A wait the user cancelled ends the command with 0x1001.
int32_t CancelledOr(const clsCommuncation& connection, int32_t status);

} // namespace script::commands
