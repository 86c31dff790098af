#pragma once
// What the printer command units share: the run's connection, and the hold
// that keeps a reply for the command that waits for it.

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

// While a command waits for or reads a reply, whatever arrives is left for it
// instead of going to the return-data panel, whether polling is on or off.
class ReplyHold {
public:
    explicit ReplyHold(clsCommuncation& connection) : m_connection(connection) { m_connection.DataHold(true); }
    ~ReplyHold() { m_connection.DataHold(false); }
    ReplyHold(const ReplyHold&) = delete;
    ReplyHold& operator=(const ReplyHold&) = delete;

private:
    clsCommuncation& m_connection;
};

// A wait the user cancelled ends the command with 0x1001.
int32_t CancelledOr(const clsCommuncation& connection, int32_t status);

} // namespace script::commands
