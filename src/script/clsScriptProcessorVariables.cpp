#include "script/clsScriptProcessor.h"

#include "comm/LogFolder.h"
#include "platform/CodePage1252.h"
#include "script/CommandTable.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"

#include <limits>

using namespace script;

namespace {

// The interpreter makes these itself: script parameters and function arguments.
bool IsReservedName(const QString& name) { return name.startsWith(u'.'); }

} // namespace

// elementNumber is 1 for a command that starts with the variable, 2 for VAR.
int32_t clsScriptProcessor::XCMD_SendVar(ParsedCommand& record, int32_t elementNumber)
{
    record.CommandId = CidVariable;
    if (record.Status == LookupOnly)
        return 0;
    int32_t status = 0;
    if (!CheckParmCount(elementNumber, elementNumber, record, status) ||
        !CheckParmKind(elementNumber, ElementKind::Variable, record, status))
        return status;
    const QByteArray value = VariableValue(record.Elements[elementNumber - 1], status);
    return status == 0 ? XCMD_CompleteCommandFromByteArray(value, record, status) : status;
}

// Parameter n (the keyword is parameter 0): an @name as written, or a value
// whose text is "@" and the name, so that names can be computed.
QString clsScriptProcessor::GetVarNameParm(const ParsedCommand& record, int32_t n, int32_t& Status)
{
    const ScriptElement& element = record.Elements[n];
    if (element.Kind == ElementKind::Variable)
        return platform::FromCp1252(ElementBytes(element).toByteArray());
    int32_t count = 0;
    const QString text = XCMD_GetStringFromMany(element, Status, 0, count);
    if (Status != 0)
        return {};
    const QString name = text.mid(1);
    if (text.startsWith(u'@') && (m_variables->Exists(name) || clsVaraibles::ValidateName(name)))
        return name;
    Status = ErrorAt(*this, element, ErrInvalidVariableName);
    return {};
}

QString clsScriptProcessor::GetDeclaredVarNameParm(const ParsedCommand& record, int32_t n, int32_t& Status)
{
    QString name = GetVarNameParm(record, n, Status);
    CheckDeclared(record, n, name, Status);
    return name;
}

int32_t clsScriptProcessor::StoreVariable(const QString& Name, const QByteArray& Value)
{
    return m_variables->SetValue(Name, Value) == clsVaraibles::ResultStored ? 0 : ErrVariableNotDeclared;
}

bool clsScriptProcessor::CheckDeclared(const ParsedCommand& record, int32_t n, const QString& name, int32_t& Status)
{
    if (Status == 0 && !m_variables->Exists(name))
        Status = ErrorAt(*this, record.Elements[n], ErrVariableNotDeclared);
    return Status == 0;
}

// The opening of the statements that cannot be expression components: Min to
// Max elements, and the name of parameter 1 when there is one.
QString clsScriptProcessor::StatementName(const ParsedCommand& record, int32_t Min, int32_t Max, int32_t& Status)
{
    if (!CheckNotExpression(record, Status) || !CheckParmCount(Min, Max, record, Status) || record.ElementCount < 2)
        return {};
    return GetVarNameParm(record, 1, Status);
}

// A reserved variable takes a value only through an alias.
bool clsScriptProcessor::CheckWritable(const ParsedCommand& record, const QString& name, int32_t& Status)
{
    bool isAlias = false;
    m_variables->Exists(name, isAlias);
    if (isAlias || !IsReservedName(name))
        return true;
    Status = ErrorAt(*this, record.Elements[1], ErrReservedVariableNotAlias);
    return false;
}

bool clsScriptProcessor::ProvideVariable(const ParsedCommand& record, const QString& name, int32_t& Status)
{
    if (m_variables->Exists(name))
        return CheckWritable(record, name, Status);
    if (IsReservedName(name)) {
        Status = ErrorAt(*this, record.Elements[1], ErrReservedVariableName);
        return false;
    }
    if (m_variables->CreateVar(name) == clsVaraibles::ResultDone)
        return true;
    MarkCommand(record);
    Status = ErrMemoryAllocation;
    return false;
}

// Parameter 2, when given, becomes the value; without it the variable empties.
int32_t clsScriptProcessor::AssignVariable(ParsedCommand& record, const QString& name)
{
    int32_t status = 0;
    if (!CheckWritable(record, name, status))
        return status;
    if (record.ElementCount < 3) {
        m_variables->ClearValue(name);
        return 0;
    }
    int32_t count = 0;
    const QByteArray value = XCMD_GetByteArrayFromMany(record.Elements[2], status, 0, count);
    if (status == 0)
        m_variables->SetValue(name, value);
    return status;
}

int32_t clsScriptProcessor::ExecDeclare(ParsedCommand& record)
{
    int32_t status = 0;
    const QString name = StatementName(record, 2, 3, status);
    if (status != 0)
        return status;
    if (IsReservedName(name))
        return ErrorAt(*this, record.Elements[1], ErrReservedVariableName);
    if (m_variables->Exists(name))
        return ErrorAt(*this, record.Elements[1], ErrVariableAlreadyDeclared);
    if (m_variables->CreateVar(name) != clsVaraibles::ResultDone) {
        MarkCommand(record);
        return ErrMemoryAllocation;
    }
    return AssignVariable(record, name);
}

int32_t clsScriptProcessor::ExecSet(ParsedCommand& record)
{
    int32_t status = 0;
    const QString name = StatementName(record, 2, 3, status);
    return CheckDeclared(record, 1, name, status) ? AssignVariable(record, name) : status;
}

int32_t clsScriptProcessor::ExecAlias(ParsedCommand& record)
{
    int32_t status = 0;
    const QString alias = StatementName(record, 3, 3, status);
    const QString target = status == 0 ? GetDeclaredVarNameParm(record, 2, status) : QString();
    if (status != 0)
        return status;
    if (!m_variables->Exists(alias)) {
        if (m_variables->CreateAliasVar(alias, target) == clsVaraibles::ResultAliasMade)
            return 0;
        MarkCommand(record);
        return ErrMemoryAllocation;
    }
    switch (m_variables->ChangeAliasTarget(alias, target)) {
    case clsVaraibles::ResultDone:
        return 0;
    case clsVaraibles::ResultRefused:
        // A global alias would outlive the local scope it points into.
        return ErrorAt(*this, record.Elements[1], ErrAccessDenied);
    default:
        return ErrorAt(*this, record.Elements[1], ErrTargetNotAlias);
    }
}

// A variable whose value lives in the document's stored file of its name, so
// that it carries over from run to run.
int32_t clsScriptProcessor::ExecStatic(ParsedCommand& record)
{
    int32_t status = 0;
    const QString name = StatementName(record, 3, 4, status);
    if (status != 0)
        return status;
    if (m_variables->Exists(name))
        return ErrorAt(*this, record.Elements[1], ErrVariableAlreadyDeclared);
    QString fileName = u'@' + name;
    if (record.ElementCount == 4) {
        fileName = platform::FromCp1252(ElementBytes(record.Elements[3]).toByteArray());
        if (!LogFolder::IsValidFileName(fileName))
            return ErrorAt(*this, record.Elements[3], ErrMalformedParameter);
    }
    // A script run outside a document has nowhere to keep the value.
    if (!m_variables->objFiles) {
        MarkCommand(record);
        return ErrCommandNotAvailable;
    }
    if (m_variables->CreateResourceVar(name, fileName) == clsVaraibles::ResultFileExisted)
        return 0;
    RequestFromHost(RequestDocumentChanged);
    return AssignVariable(record, name);
}

int32_t clsScriptProcessor::ExecDestroy(ParsedCommand& record)
{
    int32_t status = 0;
    const QString name = StatementName(record, 1, 3, status);
    if (status != 0)
        return status;
    if (record.ElementCount == 1) {
        m_variables->DestroyCurrent(true);
        return 0;
    }
    if (record.ElementCount == 2) {
        if (IsReservedName(name))
            return ErrorAt(*this, record.Elements[1], ErrReservedVariableName);
        if (!CheckDeclared(record, 1, name, status))
            return status;
        return m_variables->DestroyVar(name) == clsVaraibles::ResultRefused
                   ? ErrorAt(*this, record.Elements[0], ErrAccessDenied)
                   : 0;
    }
    const double withResource =
        XCMD_GetDoubleFromMany(record.Elements[2], status, 0, std::numeric_limits<int32_t>::max());
    if (status != 0 || !CheckDeclared(record, 1, name, status))
        return status;
    if (withResource == 0) {
        m_variables->DestroyVar(name);
        return 0;
    }
    if (m_variables->DestroyVarAndRes(name) == clsVaraibles::ResultRefused)
        return ErrorAt(*this, record.Elements[0], ErrAccessDenied);
    RequestFromHost(RequestDocumentChanged);
    return 0;
}

int32_t clsScriptProcessor::ExecAppend(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(3, MaxElements, record, status)) {
        SetErrorLocation(record.Elements[0]);
        return status;
    }
    const QString name = GetDeclaredVarNameParm(record, 1, status);
    if (status != 0 || !CheckWritable(record, name, status))
        return status;
    QByteArray joined = m_variables->GetValue(name);
    for (int32_t n = 2; n < record.ElementCount; ++n) {
        int32_t count = 0;
        const QByteArray piece = XCMD_GetByteArrayFromMany(record.Elements[n], status, 0, count);
        if (status != 0)
            return status;
        if (piece.size() > MaxBlockLength - joined.size())
            return ErrorAt(*this, record.Elements[n], ErrMemoryAllocation);
        joined += piece;
    }
    m_variables->SetValue(name, joined);
    return 0;
}

// The readers of one variable name as their only parameter.
QString clsScriptProcessor::OnlyVarNameParm(const ParsedCommand& record, int32_t& Status)
{
    return CheckParmCount(2, 2, record, Status) ? GetVarNameParm(record, 1, Status) : QString();
}

int32_t clsScriptProcessor::ExecIsDeclared(ParsedCommand& record)
{
    int32_t status = 0;
    const QString name = OnlyVarNameParm(record, status);
    return status == 0 ? EmitTruth(*this, m_variables->Exists(name), record, status) : status;
}

int32_t clsScriptProcessor::ExecIsAlias(ParsedCommand& record)
{
    int32_t status = 0;
    const QString name = OnlyVarNameParm(record, status);
    bool isAlias = false;
    m_variables->Exists(name, isAlias);
    return status == 0 ? EmitTruth(*this, isAlias, record, status) : status;
}

int32_t clsScriptProcessor::ExecVarAddr(ParsedCommand& record)
{
    int32_t status = 0;
    const QString name = OnlyVarNameParm(record, status);
    return CheckDeclared(record, 1, name, status)
               ? XCMD_CompleteCommandFromDouble(m_variables->VarAddr(name), record, status)
               : status;
}

// The data without its enclosing double quotes; the alternative (the data
// itself when there is none) when it has none.
int32_t clsScriptProcessor::ExecDequote(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(2, 3, record, status)) {
        // A surplus is blamed on the data.
        if (record.ElementCount > 3)
            SetErrorLocation(record.Elements[1]);
        return status;
    }
    int32_t count = 0;
    const QByteArray data = XCMD_GetByteArrayFromMany(record.Elements[1], status, 0, count);
    const QByteArray alternative = status == 0 && record.ElementCount == 3
                                       ? XCMD_GetByteArrayFromMany(record.Elements[2], status, 0, count)
                                       : data;
    if (status != 0)
        return status;
    if (data.size() >= 2 && data.startsWith('"') && data.endsWith('"'))
        return XCMD_CompleteCommandFromByteArray(QByteArrayView(data).sliced(1, data.size() - 2), record, status);
    return XCMD_CompleteCommandFromByteArray(alternative, record, status);
}
