#pragma once
// The script language's vocabulary: every keyword, alias, byte keyword and
// one-letter command with its command id and handler, the case table through
// which keywords ignore letter case, and the lookups the dispatcher makes.

#include "script/ScriptCaseTable.h"
#include "script/ScriptHandler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace script {

// Command ids double as help-context numbers.
inline constexpr int32_t FirstCommandId = 1280;
inline constexpr int32_t LastCommandId = 1451;

// Ids of the commands that begin with a value instead of a keyword.
inline constexpr int32_t CidNumber = 1336; // decimal or hexadecimal constant
inline constexpr int32_t CidVariable = 1337;
inline constexpr int32_t CidQuotedText = 1338;
inline constexpr int32_t CidNestedCommand = 1339;
inline constexpr int32_t CidBracketItem = 1425;
// Every byte keyword records this id.
inline constexpr int32_t CidByteKeyword = 1342;

// FoldCase for every byte value, looked up by the byte.
inline constexpr std::array<uint8_t, 256> CaseTable = [] {
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = uint8_t(FoldCase(char(b)));
    return table;
}();

// Who carries a keyword out: the dispatcher itself, the interpreter (its
// language constructs, or a built-in handler), or one of the printer and host
// commands.
enum class HandlerFamily : uint8_t { Dispatcher, Interpreter, HostCommand };

// The routine a keyword is dispatched to. Keywords that share a row share it,
// so it tells apart what the command id cannot ("AND" and "NOT").
enum class Handler : uint8_t {
    // carried out by the dispatcher
    NoOperation,
    XCMD_CommitOne,
    XCMD_CompleteCommandFromByteArray,
    // the interpreter
    ExecHexBytes,
    ExecBinaryBytes,
    ExecOctalBytes,
    XCMD_SendVar,
    ExecAdd,
    ExecAlias,
    ExecAnd,
    ExecAppend,
    ExecAssert,
    ExecBitClear,
    ExecBitSet,
    ExecBitMirror,
    ExecBitTest,
    ExecCall,
    ExecCos,
    ExecDate,
    ExecDeclare,
    ExecDequote,
    ExecDestroy,
    ExecDiv,
    ExecDivR,
    ExecElse,
    ExecElseIf,
    ExecEndFunction,
    ExecEndIf,
    ExecEndLoop,
    ExecEndLoopPrinters,
    ExecEndPragma,
    ExecEndRaw,
    ExecEndTarget,
    ExecExitLoop,
    ExecFunction,
    ExecGoto,
    ExecHash,
    ExecIf,
    ExecInRange,
    ExecIsAlias,
    ExecIsDeclared,
    ExecIsEqual,
    ExecIsGreater,
    ExecIsLesser,
    ExecIsNotEqual,
    ExecLabel,
    ExecLen,
    ExecLoop,
    ExecLoopMax,
    ExecLoopOffset,
    ExecLoopPrinters,
    ExecLoopValue,
    ExecLoopValueBinary,
    ExecMax,
    ExecMid,
    ExecMin,
    ExecMod,
    ExecMul,
    ExecNextLoop,
    ExecNot,
    ExecOr,
    ExecParmCount,
    ExecPragma,
    ExecRandom,
    ExecRaw,
    ExecRefreshPragma,
    ExecRegReplace,
    ExecRegTest,
    ExecRequires,
    ExecReturn,
    ExecRqlCompress,
    ExecSAdd,
    ExecScan,
    ExecSearch,
    ExecSet,
    ExecShiftLeft,
    ExecShiftRight,
    ExecSin,
    ExecStatic,
    ExecStop,
    ExecString,
    ExecSub,
    ExecTarget,
    ExecTickCount,
    ExecTime,
    ExecTimer,
    ExecToString,
    ExecToValue,
    ExecVarAddr,
    ExecXor,
    // the printer and host commands
    ExecBaudB,
    ExecCapture,
    ExecCheckResultAbort,
    ExecClearPanel,
    ExecCollect,
    ExecConfigGet,
    ExecConfigSet,
    ExecConfigSlip,
    ExecDefaultMsg,
    ExecDetect,
    ExecDeviceControl,
    ExecExtern,
    ExecFailure,
    ExecFile,
    ExecFileClose,
    ExecFileDelete,
    ExecFileExists,
    ExecFileOpen,
    ExecFileRead,
    ExecFileSeek,
    ExecFileSelect,
    ExecFileSize,
    ExecFileWrite,
    ExecGetPrinterData,
    ExecGfxTestSlip,
    ExecGreyTestSlip,
    ExecInputBox,
    ExecLeavePortsOpen,
    ExecLibCall,
    ExecLibFree,
    ExecLibLoad,
    ExecLog,
    ExecMenu,
    ExecMsgBox,
    ExecMystery,
    ExecOpenLog,
    ExecPickList,
    ExecPing,
    ExecPoll,
    ExecPollEnabled,
    ExecPortInfo,
    ExecPost,
    ExecPostFormat,
    ExecPostImage,
    ExecPostRaw,
    ExecPower,
    ExecPresenter,
    ExecPrinter,
    ExecProcessClose,
    ExecProcessExecute,
    ExecPurge,
    ExecRecycleIO,
    ExecRenderText,
    ExecResource,
    ExecRestore,
    ExecSaveFile,
    ExecSelfTestSlip,
    ExecSerialControl,
    ExecShocked,
    ExecSleep,
    ExecSnmp,
    ExecSound,
    ExecStatusUpdate,
    ExecSuccess,
    ExecTree,
    ExecUserMessage,
    ExecWait,
    ExecWaitForChar,
    ExecWaitForData,
    ExecWaitForReady,
    ExecXmlLoad,
};

struct Keyword {
    std::string_view name; // in capitals, as the case table folds it; "" is the empty command
    // What a command-id lookup gives: 0 for "CRLF", which has none, and 1448 for
    // "VAR", whose handler records 1337 when it runs.
    int32_t commandId;
    Handler handler;
    HandlerFamily family;
    uint8_t byte; // the byte a byte keyword emits
    // The handler unit that carries the command out through the services;
    // null for the dispatcher's and the processor's own commands, and for a
    // printer or host command this build does not carry ("Command not available").
    CommandHandler run = nullptr;
};

// The keyword whose name equals Name once each byte has gone through the case
// table; null when there is none. Name is script bytes (code page 1252).
const Keyword* FindKeyword(QByteArrayView name);

// The bytes a byte keyword or "CRLF" stands for; empty for any other name.
QByteArray KeywordBytes(QByteArrayView name);

// The command id a command written as Name records, 0 when none belongs to it:
// numbers, hexadecimal constants, quoted text, @variables, nested commands and
// bracket items by their form, every other name (in code page 1252) as a
// keyword. Runs nothing.
int32_t CommandIdOf(const QString& name);

// Every keyword (the empty name, one-letter commands and byte keywords
// included), sorted by name.
std::span<const Keyword> Keywords();

// Every command id some command records, in ascending order, each once.
std::span<const int32_t> CommandIds();

} // namespace script
