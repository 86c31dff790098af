#pragma once
// The handler contract of the script processor: the routine a keyword row
// names, the statuses a command handler returns or leaves in its record, and
// the value block of a nested command.

#include <QByteArray>

#include <cstdint>

class clsScriptCommandServices;

namespace script {

struct ParsedCommand;

// Carries out one command through the services; Status comes in as 0 and the
// handler returns the status the command ended with.
using CommandHandler = int32_t (*)(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// A nested command delivers its result here instead of to the output.
struct HeapBlock {
    int32_t Mode = 0; // 1 while the command is evaluated as an expression component
    QByteArray Data;
};

// The limit of one value and of a run's memory output.
inline constexpr int32_t MaxBlockLength = 0x8000000;

// A handler left its result in the record's value block.
inline constexpr int32_t StatusValueProduced = 0x1005;
// Internal signals (0xFFFFF000 to 0xFFFFF1FF), never errors; the run loop
// tells them apart with IsSpecialStatus. A handler that moved the read
// position itself returns StatusPositionSet.
inline constexpr int32_t StatusPositionSet = int32_t(0xFFFFF001);
// Kept in the record's status field: the handler only records its command id.
inline constexpr int32_t LookupOnly = int32_t(0xFFFFF002);
// RETURN ended the running text; its value waits in the processor.
inline constexpr int32_t StatusReturn = int32_t(0xFFFFF004);
// Kept in a RAW command's status field: RAW only moves past its block.
inline constexpr int32_t SkipRawOutput = int32_t(0xFFFFF005);

// True for the internal signals and for a cancel.
constexpr bool IsSpecialStatus(int32_t status)
{
    return (status >= int32_t(0xFFFFF000) && status <= int32_t(0xFFFFF1FF)) || status == 0x1001;
}

} // namespace script
