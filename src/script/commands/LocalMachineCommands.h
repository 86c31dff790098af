#pragma once
// The script commands that reach the local machine: its files and a log file,
// the programs it runs and the libraries it calls. Each is a
// script::CommandHandler working through the services alone.

#include "script/ScriptHandler.h"

#include <cstdint>

namespace script::commands {

// Files and the log file (Files.cpp).
int32_t ExecFileOpen(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecFileSeek(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecFileRead(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecFileWrite(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecFileSize(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecFileClose(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecFileDelete(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecFileExists(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecFileSelect(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecOpenLog(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecLog(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Programs (Processes.cpp).
int32_t ExecProcessExecute(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecProcessClose(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Libraries (Libraries.cpp).
int32_t ExecLibLoad(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecLibCall(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecLibFree(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

} // namespace script::commands
