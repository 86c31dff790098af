#pragma once
// The script language's own value commands, one family to a unit. Each is a
// script::CommandHandler: it works through the services alone, so that a fake
// services object can drive it.

#include "script/ScriptHandler.h"

#include <cstdint>

namespace script::builtins {

// Arithmetic (Arithmetic.cpp).
int32_t ExecToValue(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecAdd(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecSub(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecMul(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecDiv(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecDivR(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecMod(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecSin(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecCos(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecMin(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecMax(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecInRange(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecParmCount(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Bits and logic (Bits.cpp).
int32_t ExecShiftLeft(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecShiftRight(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecBitSet(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecBitClear(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecBitTest(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecAnd(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecOr(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecXor(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecNot(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecBitMirror(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Comparisons (Comparisons.cpp).
int32_t ExecIsEqual(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecIsNotEqual(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecIsGreater(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecIsLesser(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Regular expressions (RegularExpressions.cpp).
int32_t ExecRegTest(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecRegReplace(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Strings (Strings.cpp).
int32_t ExecLen(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecMid(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecToString(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecSAdd(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecString(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Search (Search.cpp).
int32_t ExecSearch(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Checksums (Hash.cpp) and raster compression (RasterCompression.cpp).
int32_t ExecHash(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecRqlCompress(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Date and time (DateTime.cpp), random numbers (Random.cpp).
int32_t ExecDate(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecTime(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecTickCount(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecRandom(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

} // namespace script::builtins
