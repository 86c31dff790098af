#include "script/commands/PrinterCommands.h"

#include "platform/CodePage1252.h"
#include "printer/XmlStatusReader.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptCommandServices.h"

namespace script::commands {
namespace {

constexpr int32_t kRequestDedication = 0x5004;
constexpr int32_t kRequestClearPanel = 0x5006;
constexpr int32_t kRequestSaveDocument = 0x5012;

// TREE and CLEARPANEL: a request without data.
int32_t PlainRequest(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status, int32_t code)
{
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckNoParms(record, Status))
        return Status;
    QByteArray none;
    return Services.HostRequest(code, none, none);
}

} // namespace

int32_t ExecSaveFile(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckNotSimpleMode(record, Status, false) || !Services.CheckNotExpression(record, Status) ||
        !Services.CheckParmCount(1, 2, record, Status))
        return Status;
    if (record.ElementCount == 1) {
        Services.SetSaveRequest(clsScriptCommandServices::SaveOnSuccess);
        return 0;
    }
    if (!Services.CheckParmKind(2, ElementKind::Word, record, Status))
        return Status;
    const ScriptElement& option = record.Elements[1];
    const QString word = Services.GetScriptTextUpper(option.Start, option.Length);
    if (word == QLatin1String("FORCED")) {
        Services.SetSaveRequest(clsScriptCommandServices::SaveAtRunEnd);
    } else if (word == QLatin1String("ONSUCCESS")) {
        Services.SetSaveRequest(clsScriptCommandServices::SaveOnSuccess);
    } else if (word == QLatin1String("NOW")) {
        QByteArray none;
        const int32_t saved = Services.HostRequest(kRequestSaveDocument, none, none);
        Services.SetSaveRequest(clsScriptCommandServices::SaveNone);
        // The failure is placed at the command that asked for the save.
        if (saved != 0)
            return ErrorAt(Services, record.Elements[0], saved);
    } else {
        return ErrorAt(Services, record.Elements[0], ErrInvalidConfigurationOption);
    }
    return Status;
}

int32_t ExecTree(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return PlainRequest(Services, record, Status, kRequestDedication);
}

int32_t ExecClearPanel(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return PlainRequest(Services, record, Status, kRequestClearPanel);
}

int32_t ExecExtern(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 3, record, Status))
        return Status;
    const auto code = int32_t(NumberParm(Services, record, 1, 0, kMaxSigned, Status));
    if (Status != 0)
        return Status;
    QByteArray input = BytesParm(Services, record, 2, Status);
    if (Status != 0)
        return Status;
    QByteArray output;
    const int32_t result = Services.HostRequest(code, input, output);
    if (result == ErrExternalNotSupported)
        return ErrorAt(Services, record.Elements[1], result);
    if (result != 0)
        return ErrorAt(Services, record.Elements[2], result);
    return Services.EmitBytes(output, record, Status);
}

int32_t ExecXmlLoad(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    XmlStatusReader& reader = Services.PrinterXML();
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const QByteArray bytes = BytesParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    // Each character stands for one byte of the text, as in a printer's reply.
    const bool parsed = reader.LoadXMLData(bytes.size() >= 2 ? platform::FromCp1252(bytes) : QString());
    return Services.EmitBytes(QByteArray(1, parsed ? '\xFF' : '\0'), record, Status);
}

} // namespace script::commands
