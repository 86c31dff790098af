#pragma once
// Parameter reading and results over clsScriptCommandServices, shared by every
// command handler. Parameters count from 1 after the keyword.

#include "script/ScriptTokenizer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class clsScriptCommandServices;

namespace script {

// The greatest number a signed 32-bit parameter holds.
inline constexpr double kMaxSigned = 2147483647.0;
inline constexpr double kMaxUnsigned = 4294967295.0;

// Marks the element and gives Code back.
int32_t ErrorAt(clsScriptCommandServices& Services, const ScriptElement& element, int32_t Code);

// The handlers hold an expression's result to Max as well: their bounds guard
// widths, forms and bit numbers. 0 on error.
double NumberParm(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t n, double Min, double Max,
                  int32_t& Status);
// The whole value of parameter n, as bytes or as code page 1252 text.
QByteArray BytesParm(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t n, int32_t& Status);
QString TextParm(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t n, int32_t& Status);
// Parameter n as a 32-bit pattern; 0x1026 when the number has none.
int32_t PatternParm(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t n, double Max,
                    int32_t& Status);

// The one byte FF for true, 00 for false.
int32_t EmitTruth(clsScriptCommandServices& Services, bool truth, ParsedCommand& record, int32_t& Status);

// A known command this build cannot carry out answers with a clear error, never silently.
int32_t NotAvailable(clsScriptCommandServices& Services, const ParsedCommand& record);

} // namespace script
