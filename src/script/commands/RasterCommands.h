#pragma once
// The script command that renders printer-language text into raster graphics
// commands (RasterCommands.cpp), a script::CommandHandler like the others.

#include "script/ScriptHandler.h"

#include <cstdint>

namespace script::commands {

int32_t ExecRenderText(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

} // namespace script::commands
