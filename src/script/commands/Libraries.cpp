#include "script/commands/LocalMachineCommands.h"

#include "platform/SystemErrors.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptCommandServices.h"
#include "script/commands/HostResources.h"

#include <memory>
#include <vector>

namespace script::commands {
namespace {

// The loaded library that parameter 1 names; null, with the status set, when
// the table has none.
clsFuncCall* LibraryParm(clsScriptCommandServices& Services, const ParsedCommand& record, uint32_t& handle,
                         int32_t& Status)
{
    handle = uint32_t(NumberParm(Services, record, 1, 0, kMaxSigned, Status));
    if (Status != 0)
        return nullptr;
    clsFuncCall* library = Services.LocalMachine().Library(handle);
    if (!library)
        Status = ErrorAt(Services, record.Elements[1], ErrInvalidHandle);
    return library;
}

} // namespace

// The call type chooses between the two calling conventions of 32-bit
// Windows; this platform has one, and the value is only checked.
int32_t ExecLibLoad(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    const QString name = TextParm(Services, record, 1, Status);
    if (record.ElementCount == 3 && Status == 0)
        NumberParm(Services, record, 2, 0, 1, Status);
    if (Status != 0)
        return Status;
    auto library = std::make_unique<clsFuncCall>();
    if (!library->LibraryName(name)) {
        Services.SetWindowsError(platform::ERROR_MOD_NOT_FOUND);
        return ErrorAt(Services, record.Elements[1], ErrWindows);
    }
    return Services.EmitNumber(Services.LocalMachine().AddLibrary(std::move(library)), record, Status);
}

int32_t ExecLibCall(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(3, 3 + clsFuncCall::MaxArguments, record, Status))
        return Status;
    uint32_t handle = 0;
    const clsFuncCall* library = LibraryParm(Services, record, handle, Status);
    if (Status != 0)
        return Status;
    const QByteArray name = BytesParm(Services, record, 2, Status);
    if (Status != 0)
        return Status;
    if (!library->FunctionExists(name))
        return ErrorAt(Services, record.Elements[2], ErrMalformedParameter);
    // A number that a variable's VARADDR gave stands for that variable's data.
    std::vector<clsFuncCall::Argument> arguments;
    for (int32_t n = 3; n < record.ElementCount; ++n) {
        const auto value = int32_t(NumberParm(Services, record, n, 0, kMaxSigned, Status));
        if (Status != 0)
            return Status;
        QByteArray* data = Services.VariableBuffer(value);
        arguments.push_back(data ? clsFuncCall::Argument(data->data()) : clsFuncCall::Argument(value));
    }
    const int32_t result = library->CallFunction(name, arguments).value_or(0);
    return Services.EmitNumber(uint32_t(result), record, Status);
}

int32_t ExecLibFree(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckParmCount(2, 2, record, Status))
        return Status;
    uint32_t handle = 0;
    LibraryParm(Services, record, handle, Status);
    if (Status == 0)
        Services.LocalMachine().FreeLibrary(handle);
    return Status;
}

} // namespace script::commands
