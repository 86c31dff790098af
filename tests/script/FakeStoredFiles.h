#pragma once
// A stored-file collection in memory for the variable store's tests: it keeps
// files in a list, records what it was told, and counts the changes it announced.

#include "documents/clsStoredFilesByt.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class FakeStoredFile final : public clsSingleStoredFileByt {
public:
    QString name;
    QString personalKey;
    int32_t compressionFormat = FormatPlain;
    // What UncompressedData gives while the file is marked compressed.
    QByteArray plainWhenCompressed;
    QByteArray held;

    QString Name() const override { return name; }
    void SetName(const QString& value) override { name = value; }
    QString PersonalKey() const override { return personalKey; }
    int32_t CompressionFormat() const override { return compressionFormat; }
    void SetCompressionFormat(int32_t format) override { compressionFormat = format; }
    QByteArray UncompressedData() const override
    {
        return compressionFormat == FormatCompressed ? plainWhenCompressed : held;
    }
    void SetData(const QByteArray& data) override { held = data; }
};

class FakeStoredFiles final : public clsStoredFilesByt {
public:
    QList<std::shared_ptr<FakeStoredFile>> files;
    QString collectionKey = QStringLiteral("doc");
    int added = 0;
    int changed = 0;
    QStringList destroyedKeys;

    std::shared_ptr<FakeStoredFile> Add(const QString& name, const QByteArray& data)
    {
        auto file = std::make_shared<FakeStoredFile>();
        file->name = name;
        file->personalKey = QStringLiteral("key%1").arg(files.size());
        file->held = data;
        files.append(file);
        return file;
    }

    bool SelectFirstOccuranceByName(const QString& strName) override
    {
        for (const auto& file : files) {
            if (file->name == strName) {
                m_selected = file;
                return true;
            }
        }
        return false;
    }
    std::shared_ptr<clsSingleStoredFileByt> WorkingObject() const override { return m_selected; }
    void CreateStoredFile(QString& strCollectionKey, QString& strPersonalKey) override
    {
        if (strCollectionKey.isEmpty())
            strCollectionKey = collectionKey;
        auto file = std::make_shared<FakeStoredFile>();
        file->personalKey = strPersonalKey;
        files.append(file);
        m_selected = file;
    }
    void FileComplete() override { ++added; }
    void DestroyPersonalKey(const QString& strPersonalKey) override
    {
        destroyedKeys.append(strPersonalKey);
        files.removeIf([&](const auto& file) { return file->personalKey == strPersonalKey; });
    }
    void ObjectChanged(const clsSingleStoredFileByt& objFile) override
    {
        for (const auto& file : files)
            if (file.get() == &objFile)
                ++changed;
    }

private:
    std::shared_ptr<FakeStoredFile> m_selected;
};
