#pragma once
// The script commands that make sound: the built-in tunes, and SOUND for the
// tunes and sounds a script supplies (SoundCommands.cpp). They put no bytes
// into the output.

#include "script/ScriptHandler.h"

#include <cstdint>

namespace script::commands {

int32_t ExecMystery(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecShocked(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecSuccess(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecFailure(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecSound(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

} // namespace script::commands
