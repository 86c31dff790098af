#pragma once
// The variable of the script language: its own bytes and its flags.

#include "script/clsIVaraible.h"

#include <utility>

class clsSingleVariable final : public clsIVaraible {
public:
    explicit clsSingleVariable(QString name) : m_name(std::move(name)) {}

    std::shared_ptr<clsIVaraible> Alias() const override { return m_alias; }
    void SetAlias(std::shared_ptr<clsIVaraible> target) override { m_alias = std::move(target); }
    std::shared_ptr<clsSingleStoredFileByt> StoredFile() const override { return m_storedFile; }
    void SetStoredFile(std::shared_ptr<clsSingleStoredFileByt> file) override { m_storedFile = std::move(file); }
    bool IsSystem() const override { return m_isSystem; }
    void SetIsSystem(bool value) override { m_isSystem = value; }
    bool IsAlias() const override { return m_isAlias; }
    void SetIsAlias(bool value) override { m_isAlias = value; }
    bool IsResource() const override { return m_isResource; }
    void SetIsResource(bool value) override { m_isResource = value; }
    const QString& Name() const override { return m_name; }
    int32_t VarAddr() const override { return m_dataHandle; }
    void SetData(const QByteArray& data) override;
    void ClearData() override;
    QByteArray Data() const override { return m_data; }
    QByteArray* DataBuffer() override { return &m_data; }

private:
    QByteArray m_data;
    // A 32-bit number cannot hold an address here, so VarAddr hands out a
    // number of its own for every new buffer instead.
    int32_t m_dataHandle = 0;
    QString m_name;
    bool m_isResource = false;
    bool m_isAlias = false;
    bool m_isSystem = false;
    std::shared_ptr<clsIVaraible> m_alias;
    std::shared_ptr<clsSingleStoredFileByt> m_storedFile;
};
