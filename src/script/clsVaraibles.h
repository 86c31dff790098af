#pragma once
// The variable store of one run pass: global and local scopes, the saved local
// scopes of user-function calls, aliases, and resource variables whose values
// live in the document's stored files.

#include "script/VariableScope.h"
#include "script/clsIVaraible.h"
#include "script/clsStack.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class clsStoredFilesByt;

class clsVaraibles {
public:
    // Results; the statements turn them into script errors.
    static constexpr int32_t ResultDone = 0;
    static constexpr int32_t ResultStored = 5;
    static constexpr int32_t ResultNotFound = 6;
    static constexpr int32_t ResultRefused = 4;
    static constexpr int32_t ResultNotCreated = 2;
    static constexpr int32_t ResultAliasMade = 1;
    static constexpr int32_t ResultAliasNameMissing = 2;
    static constexpr int32_t ResultFileMade = 0;
    static constexpr int32_t ResultFileExisted = 1;
    static constexpr int32_t ResultDestroyed = -1;
    static constexpr int32_t ResultNoVariable = 0;

    // The kinds GetVariantValue reads a value as.
    static constexpr int32_t KindNumber = 0;
    static constexpr int32_t KindText = 1;

    // CreationTarget that sends new variables to the local scope; any other
    // value sends them to the global one.
    static constexpr int32_t TargetLocal = 1;

    // A value as an expression operand sees it.
    struct VariantValue {
        enum Kind { Null, Overflow, Number, Text };
        Kind Type = Null;
        double NumberValue = 0;
        QString TextValue;
    };

    clsVaraibles();

    // The document's stored files, which hold the resource variables' values.
    std::shared_ptr<clsStoredFilesByt> objFiles;

    int32_t CreationTarget() const { return m_creationTarget; }
    void SetCreationTarget(int32_t target) { m_creationTarget = target; }
    VariableScope& CurrentCollection();
    const std::shared_ptr<VariableScope>& LocalVars() const { return m_local; }
    VariableScope& GlobalVars() { return m_global; }

    // Saves the local scope and starts an empty one.
    void PushLocal();
    // Saves the local scope and makes scope the local one.
    void PushDirect(std::shared_ptr<VariableScope> scope);
    // Puts the last saved local scope back; "Stack is empty." when none is saved.
    void PopLocal();

    // Local scope first. isAlias is only written when the name is found.
    bool Exists(const QString& name) const;
    bool Exists(const QString& name, bool& isAlias) const;
    // The variable found, aliases not resolved; null when none.
    VariablePtr VarObject(const QString& name) const;

    // These add to CurrentCollection without looking at the name: ResultDone,
    // or ResultNotCreated when memory ran out.
    int32_t CreateVar(const QString& name);
    int32_t CreateAndSet(const QString& name, const QByteArray& data, bool isSystem);
    // The text as code page 1252 bytes.
    int32_t CreateAndSetStr(const QString& name, const QString& text, bool isSystem);
    int32_t CreateDirect(VariablePtr variable);

    // ResultAliasMade, or ResultNotCreated when the target is missing.
    int32_t CreateAliasVar(const QString& aliasName, const QString& targetName);
    // target is replaced by the end of its alias chain, so that no alias ever
    // points at another alias.
    int32_t CreateAliasVarDirect(const QString& aliasName, VariablePtr& target, bool isSystem);
    // ResultDone; ResultNotFound when the target is missing or the alias name
    // names no alias; ResultAliasNameMissing;
    // ResultRefused when a global alias would point into the local scope.
    int32_t ChangeAliasTarget(const QString& aliasName, const QString& targetName);

    // Binds a new variable to the stored file of that name, making the file when
    // the document has none: ResultFileExisted or ResultFileMade.
    int32_t CreateResourceVar(const QString& name, const QString& storedFileName);

    // Through aliases; a resource variable's value is its stored file's plain
    // data. Raises a run-time error when the name is not found.
    QByteArray GetValue(const QString& name) const;
    // kind KindNumber: up to 4 bytes big-endian (more are Overflow); KindText:
    // a character per byte. Null for a name not found or another kind.
    VariantValue GetVariantValue(const QString& name, int32_t kind) const;
    // Through aliases: ResultStored, or ResultNotFound.
    int32_t SetValue(const QString& name, const QByteArray& data);
    // Empties the value, a resource variable's stored file too: ResultStored,
    // or ResultNotFound.
    int32_t ClearValue(const QString& name);
    // The resolved variable's VarAddr; 0 when the name is not found.
    int32_t VarAddr(const QString& name) const;
    // The data of the local or global variable whose own VarAddr is handle;
    // null when none has it.
    QByteArray* DataAt(int32_t handle);

    // Global variables can only go while CreationTarget is 0. A variable goes
    // from CurrentCollection only, the aliases that point at it from both scopes.
    // DestroyVar: ResultDestroyed, ResultRefused or ResultNoVariable.
    int32_t DestroyVar(const QString& name);
    // Also removes a resource variable's stored file, refused while another
    // variable is bound to it: ResultStored, ResultRefused or ResultNotFound.
    int32_t DestroyVarAndRes(const QString& name);
    // Every variable of CurrentCollection, but the system ones when keepSystem.
    void DestroyCurrent(bool keepSystem);

    // Letters, digits and the underscore (the empty name too); the period is
    // left to the names the interpreter makes itself.
    static bool ValidateName(const QString& name);

private:
    struct Found {
        VariablePtr Variable;
        const VariableScope* Scope = nullptr;
    };

    Found FindVar(const QString& name) const;
    static VariablePtr ResolveAlias(VariablePtr variable);
    bool MayDestroy(const Found& found) const;
    void RemoveVar(const clsIVaraible& variable);
    void RemoveAliasesOf(const clsIVaraible& target);
    void WriteStoredFile(clsSingleStoredFileByt& file, const QByteArray& data);
    clsStoredFilesByt& Files() const;

    VariableScope m_global;
    std::shared_ptr<VariableScope> m_local;
    clsStack<std::shared_ptr<VariableScope>> m_scopeStack;
    int32_t m_creationTarget = 0;
};
