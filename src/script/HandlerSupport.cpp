#include "script/HandlerSupport.h"

#include "script/ScriptArithmetic.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptCommandServices.h"

namespace script {

int32_t ErrorAt(clsScriptCommandServices& Services, const ScriptElement& element, int32_t Code)
{
    Services.SetErrorLocation(element);
    return Code;
}

double NumberParm(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t n, double Min, double Max,
                  int32_t& Status)
{
    const double value = Services.GetParmNumber(record.Elements[n], Status, Min, Max);
    if (Status == 0 && value > Max)
        Status = ErrorAt(Services, record.Elements[n], ErrAboveMaximum);
    return Status == 0 ? value : 0;
}

QByteArray BytesParm(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t n, int32_t& Status)
{
    int32_t count = 0;
    return Services.GetParmBytes(record.Elements[n], Status, 0, count);
}

QString TextParm(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t n, int32_t& Status)
{
    int32_t count = 0;
    return Services.GetParmString(record.Elements[n], Status, 0, count);
}

// A number without a 32-bit pattern is the script's fault, never the program's.
int32_t PatternParm(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t n, double Max,
                    int32_t& Status)
{
    const double value = NumberParm(Services, record, n, 0, Max, Status);
    int32_t pattern = 0;
    if (Status == 0 && !UnsignedToLong(value, pattern))
        Status = ErrorAt(Services, record.Elements[n], ErrMalformedParameter);
    return pattern;
}

int32_t EmitTruth(clsScriptCommandServices& Services, bool truth, ParsedCommand& record, int32_t& Status)
{
    return Services.EmitBytes(QByteArray(1, truth ? '\xFF' : '\0'), record, Status);
}

int32_t NotAvailable(clsScriptCommandServices& Services, const ParsedCommand& record)
{
    Services.MarkFrom(record, 1);
    return ErrCommandNotAvailable;
}

} // namespace script
