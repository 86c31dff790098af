#include "script/clsVaraibles.h"

#include "core/GeneralUtilities.h"
#include "core/RaisedError.h"
#include "documents/clsStoredFilesByt.h"
#include "platform/CodePage1252.h"
#include "script/ScriptParams.h"
#include "script/ScriptValues.h"
#include "script/clsSingleVariable.h"

#include <QSet>

#include <algorithm>
#include <new>

clsVaraibles::clsVaraibles() : m_local(std::make_shared<VariableScope>()) {}

VariableScope& clsVaraibles::CurrentCollection() { return m_creationTarget == TargetLocal ? *m_local : m_global; }

void clsVaraibles::PushLocal() { PushDirect(std::make_shared<VariableScope>()); }

void clsVaraibles::PushDirect(std::shared_ptr<VariableScope> scope)
{
    m_scopeStack.Push(std::move(m_local));
    m_local = std::move(scope);
}

void clsVaraibles::PopLocal() { m_local = m_scopeStack.Pop(); }

clsVaraibles::Found clsVaraibles::FindVar(const QString& name) const
{
    if (VariablePtr local = m_local->Find(name))
        return {std::move(local), m_local.get()};
    if (VariablePtr global = m_global.Find(name))
        return {std::move(global), &m_global};
    return {};
}

VariablePtr clsVaraibles::ResolveAlias(VariablePtr variable)
{
    while (variable->IsAlias() && variable->Alias())
        variable = variable->Alias();
    return variable;
}

bool clsVaraibles::Exists(const QString& name) const { return FindVar(name).Variable != nullptr; }

bool clsVaraibles::Exists(const QString& name, bool& isAlias) const
{
    const Found found = FindVar(name);
    if (found.Variable)
        isAlias = found.Variable->IsAlias();
    return found.Variable != nullptr;
}

VariablePtr clsVaraibles::VarObject(const QString& name) const { return FindVar(name).Variable; }

int32_t clsVaraibles::CreateVar(const QString& name) { return CreateAndSet(name, QByteArray(), false); }

int32_t clsVaraibles::CreateAndSet(const QString& name, const QByteArray& data, bool isSystem)
{
    try {
        auto variable = std::make_shared<clsSingleVariable>(name);
        variable->SetData(data);
        variable->SetIsSystem(isSystem);
        return CreateDirect(std::move(variable));
    } catch (const std::bad_alloc&) {
        return ResultNotCreated;
    }
}

int32_t clsVaraibles::CreateAndSetStr(const QString& name, const QString& text, bool isSystem)
{
    return CreateAndSet(name, platform::ToCp1252(text), isSystem);
}

int32_t clsVaraibles::CreateDirect(VariablePtr variable)
{
    try {
        CurrentCollection().Append(std::move(variable));
        return ResultDone;
    } catch (const std::bad_alloc&) {
        return ResultNotCreated;
    }
}

int32_t clsVaraibles::CreateAliasVar(const QString& aliasName, const QString& targetName)
{
    VariablePtr target = VarObject(targetName);
    return CreateAliasVarDirect(aliasName, target, false);
}

int32_t clsVaraibles::CreateAliasVarDirect(const QString& aliasName, VariablePtr& target, bool isSystem)
{
    if (!target)
        return ResultNotCreated;
    target = ResolveAlias(target);
    try {
        auto alias = std::make_shared<clsSingleVariable>(aliasName);
        alias->SetIsAlias(true);
        alias->SetAlias(target);
        alias->SetIsSystem(isSystem);
        return CreateDirect(std::move(alias)) == ResultDone ? ResultAliasMade : ResultNotCreated;
    } catch (const std::bad_alloc&) {
        return ResultNotCreated;
    }
}

int32_t clsVaraibles::ChangeAliasTarget(const QString& aliasName, const QString& targetName)
{
    const Found target = FindVar(targetName);
    if (!target.Variable)
        return ResultNotFound;
    const Found alias = FindVar(aliasName);
    if (!alias.Variable)
        return ResultAliasNameMissing;
    if (!alias.Variable->IsAlias())
        return ResultNotFound;
    VariablePtr resolved = ResolveAlias(target.Variable);
    // A global alias must not outlive the function call whose scope it points into.
    const bool targetIsLocal = FindVar(resolved->Name()).Scope == m_local.get();
    if (alias.Scope == &m_global && targetIsLocal)
        return ResultRefused;
    alias.Variable->SetAlias(std::move(resolved));
    return ResultDone;
}

int32_t clsVaraibles::CreateResourceVar(const QString& name, const QString& storedFileName)
{
    clsStoredFilesByt& files = Files();
    auto variable = std::make_shared<clsSingleVariable>(name);
    variable->SetIsResource(true);
    int32_t result = ResultFileExisted;
    if (!files.SelectFirstOccuranceByName(storedFileName)) {
        QString collectionKey;
        QString personalKey = mdlGeneral::GetGUID();
        files.CreateStoredFile(collectionKey, personalKey);
        const std::shared_ptr<clsSingleStoredFileByt> file = files.WorkingObject();
        file->SetName(storedFileName);
        file->SetCompressionFormat(clsSingleStoredFileByt::FormatPlain);
        files.FileComplete();
        result = ResultFileMade;
    }
    variable->SetStoredFile(files.WorkingObject());
    CreateDirect(std::move(variable));
    return result;
}

QByteArray clsVaraibles::GetValue(const QString& name) const
{
    const VariablePtr found = VarObject(name);
    if (!found)
        throw RaisedError(RuntimeError::InvalidProcedureCall, QStringLiteral("clsVaraibles:GetValue"),
                          QStringLiteral("Variable not found: ") + name);
    const VariablePtr variable = ResolveAlias(found);
    if (variable->IsResource() && variable->StoredFile())
        return variable->StoredFile()->UncompressedData();
    return variable->Data();
}

clsVaraibles::VariantValue clsVaraibles::GetVariantValue(const QString& name, int32_t kind) const
{
    VariantValue value;
    if (!Exists(name))
        return value;
    const QByteArray data = GetValue(name);
    if (kind == KindNumber) {
        int32_t status = 0;
        value.NumberValue = script::GetDoubleFromByteArray(data, script::MaxUnsignedValue, status);
        value.Type = status == 0 ? VariantValue::Number : VariantValue::Overflow;
    } else if (kind == KindText) {
        value.TextValue = platform::FromCp1252(data);
        value.Type = VariantValue::Text;
    }
    return value;
}

int32_t clsVaraibles::SetValue(const QString& name, const QByteArray& data)
{
    const VariablePtr found = VarObject(name);
    if (!found)
        return ResultNotFound;
    const VariablePtr variable = ResolveAlias(found);
    if (variable->IsResource() && variable->StoredFile())
        WriteStoredFile(*variable->StoredFile(), data);
    else
        variable->SetData(data);
    return ResultStored;
}

int32_t clsVaraibles::ClearValue(const QString& name) { return SetValue(name, QByteArray()); }

void clsVaraibles::WriteStoredFile(clsSingleStoredFileByt& file, const QByteArray& data)
{
    // The bytes go in as they are; a file that held them compressed would
    // otherwise be saved as a damaged compressed stream.
    if (file.CompressionFormat() == clsSingleStoredFileByt::FormatCompressed)
        file.SetCompressionFormat(clsSingleStoredFileByt::FormatPlain);
    file.SetData(data);
    Files().ObjectChanged(file);
}

int32_t clsVaraibles::VarAddr(const QString& name) const
{
    const VariablePtr found = VarObject(name);
    return found ? ResolveAlias(found)->VarAddr() : 0;
}

QByteArray* clsVaraibles::DataAt(int32_t handle)
{
    if (handle == 0)
        return nullptr;
    for (const VariableScope* scope : {m_local.get(), &m_global}) {
        if (!scope)
            continue;
        for (const VariablePtr& variable : *scope)
            if (variable->VarAddr() == handle)
                return variable->DataBuffer();
    }
    return nullptr;
}

bool clsVaraibles::MayDestroy(const Found& found) const { return found.Scope != &m_global || m_creationTarget == 0; }

int32_t clsVaraibles::DestroyVar(const QString& name)
{
    const Found found = FindVar(name);
    if (!found.Variable)
        return ResultNoVariable;
    if (!MayDestroy(found))
        return ResultRefused;
    RemoveVar(*found.Variable);
    return ResultDestroyed;
}

int32_t clsVaraibles::DestroyVarAndRes(const QString& name)
{
    const Found found = FindVar(name);
    if (!found.Variable)
        return ResultNotFound;
    if (!MayDestroy(found))
        return ResultRefused;
    if (found.Variable->IsResource() && found.Variable->StoredFile()) {
        const auto sharesFile = [&](const VariablePtr& other) {
            return other != found.Variable && other->StoredFile() == found.Variable->StoredFile();
        };
        if (std::any_of(m_local->begin(), m_local->end(), sharesFile) ||
            std::any_of(m_global.begin(), m_global.end(), sharesFile))
            return ResultRefused;
        Files().DestroyPersonalKey(found.Variable->StoredFile()->PersonalKey());
    }
    RemoveVar(*found.Variable);
    return ResultStored;
}

void clsVaraibles::RemoveVar(const clsIVaraible& variable)
{
    CurrentCollection().RemoveFirst(variable);
    RemoveAliasesOf(variable);
}

void clsVaraibles::RemoveAliasesOf(const clsIVaraible& target)
{
    const auto pointsAtTarget = [&](const clsIVaraible& alias) {
        return alias.IsAlias() && alias.Alias().get() == &target;
    };
    m_local->RemoveIf(pointsAtTarget);
    m_global.RemoveIf(pointsAtTarget);
}

void clsVaraibles::DestroyCurrent(bool keepSystem)
{
    VariableScope& current = CurrentCollection();
    QSet<const clsIVaraible*> doomed;
    for (const VariablePtr& variable : current)
        if (!keepSystem || !variable->IsSystem())
            doomed.insert(variable.get());
    // Keep the doomed objects alive while their aliases are looked for.
    const QList<VariablePtr> held(current.begin(), current.end());
    current.RemoveIf([&](const clsIVaraible& variable) { return doomed.contains(&variable); });
    const auto pointsIntoDoomed = [&](const clsIVaraible& alias) {
        return alias.IsAlias() && doomed.contains(alias.Alias().get());
    };
    m_local->RemoveIf(pointsIntoDoomed);
    m_global.RemoveIf(pointsIntoDoomed);
}

bool clsVaraibles::ValidateName(const QString& name)
{
    const QByteArray bytes = platform::ToCp1252(name);
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto code = uint8_t(c);
        // The NUL byte lies outside every refused range, and is harmless in a name.
        return code == 0 || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
               (code >= 'a' && code <= 'z') || code == '_';
    });
}

clsStoredFilesByt& clsVaraibles::Files() const
{
    if (!objFiles)
        throw RaisedError(RuntimeError::ObjectRequired, QStringLiteral("clsVaraibles"),
                          QStringLiteral("The script has no stored files to keep resource variables in."));
    return *objFiles;
}
