#include "script/builtins/BuiltinCommands.h"

#include "script/HandlerSupport.h"
#include "script/ScriptChecksums.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptCommandServices.h"

namespace script::builtins {

// The name is only checked when there is data to sum.
int32_t ExecHash(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 5, record, Status))
        return Status;
    const QString name = TextParm(Services, record, 1, Status).toUpper();
    if (Status != 0)
        return Status;
    const QByteArray data = BytesParm(Services, record, 2, Status);
    if (Status != 0 || data.isEmpty())
        return Status;
    const HashAlgorithm* algorithm = FindHashAlgorithm(name);
    if (algorithm == nullptr)
        return ErrorAt(Services, record.Elements[1], ErrInvalidConfigurationOption);
    const double start = record.ElementCount >= 4 ? NumberParm(Services, record, 3, 0, algorithm->maximumStart, Status)
                                                  : algorithm->defaultStart;
    if (Status != 0)
        return Status;
    return Services.EmitNumber(double(algorithm->compute(data, uint32_t(start))), record, Status);
}

} // namespace script::builtins
