#include "script/clsScriptProcessor.h"

#include "script/ScriptChecksums.h"
#include "script/ScriptErrors.h"

using namespace script;

// The name is only checked when there is data to sum.
int32_t clsScriptProcessor::ExecHash(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 5, record, status))
        return status;
    const QString name = TextParm(record, 1, status).toUpper();
    if (status != 0)
        return status;
    const QByteArray data = BytesParm(record, 2, status);
    if (status != 0 || data.isEmpty())
        return status;
    const HashAlgorithm* algorithm = FindHashAlgorithm(name);
    if (algorithm == nullptr)
        return ErrorAt(record.Elements[1], ErrInvalidConfigurationOption);
    const double start =
        record.ElementCount >= 4 ? NumberParm(record, 3, 0, algorithm->maximumStart, status) : algorithm->defaultStart;
    if (status != 0)
        return status;
    return XCMD_CompleteCommandFromDouble(double(algorithm->compute(data, uint32_t(start))), record, status);
}
