#pragma once
// One variable of the script language: a name, a value of bytes, and what the
// variable store needs to resolve aliases and resource bindings.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class clsSingleStoredFileByt;

class clsIVaraible {
public:
    virtual ~clsIVaraible() = default;

    // The alias target; null unless IsAlias.
    virtual std::shared_ptr<clsIVaraible> Alias() const = 0;
    virtual void SetAlias(std::shared_ptr<clsIVaraible> target) = 0;
    // A resource variable's stored file, which holds its value; null otherwise.
    virtual std::shared_ptr<clsSingleStoredFileByt> StoredFile() const = 0;
    virtual void SetStoredFile(std::shared_ptr<clsSingleStoredFileByt> file) = 0;
    // Made by the interpreter for its own use; the argument-less DESTROY keeps it.
    virtual bool IsSystem() const = 0;
    virtual void SetIsSystem(bool value) = 0;
    virtual bool IsAlias() const = 0;
    virtual void SetIsAlias(bool value) = 0;
    virtual bool IsResource() const = 0;
    virtual void SetIsResource(bool value) = 0;
    // Fixed at creation, so that a scope's name index stays true.
    virtual const QString& Name() const = 0;
    // A number naming the variable's current data buffer; 0 when the data is
    // empty. It changes whenever the data does.
    virtual int32_t VarAddr() const = 0;
    virtual void SetData(const QByteArray& data) = 0;
    virtual void ClearData() = 0;
    virtual QByteArray Data() const = 0;
    // The data itself, for a library function to read and write in place.
    virtual QByteArray* DataBuffer() = 0;
};

using VariablePtr = std::shared_ptr<clsIVaraible>;
