#pragma once
// A document's keyed collection of stored files: files grouped by collection
// key, each with a personal key, a selection naming the working file, and the
// self-checking image of one collection key. Every failure raises RaisedError.

#include "documents/clsSingleStoredFileByt.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class clsStoredFilesByt : public QObject {
    Q_OBJECT
public:
    enum ChangeType : int32_t { FileAdded = 0, FileRemoved = 1, FileChanged = 2 };

    clsStoredFilesByt() = default;
    ~clsStoredFilesByt() override;

    // A fresh key: 32 upper-case hex digits of a new GUID.
    static QString GetUniqueKey();

    int32_t TotalCount() const { return int32_t(m_files.size()); }
    // Name of the file at the selected keys; "" when there is none.
    QString SelectedObjectName() const;
    // Announces that one of the collection's own files changed.
    void ObjectChanged(const clsSingleStoredFileByt& objFile);
    void SelectedObjectChanged();

    // Selection by content, under every collection key; the bytes may be given
    // in the compressed form.
    bool SelectFirstOccuranceByData(const QByteArray& bytData, bool bolCompressed);
    // Selects the first file of that Name; false and no change when none has it.
    bool SelectFirstOccuranceByName(const QString& strName);
    // An empty collection key matches every file.
    bool SelectFirstOccuranceByGeneralByteArray(const QByteArray& bytGeneralArray,
                                                const QString& strCollectionKey = QString());
    bool SelectFirstOccuranceByGeneralByteArrayAsString(const QString& strData,
                                                        const QString& strCollectionKey = QString());

    // The image of the files of the selected collection key.
    QByteArray GetCompleteDataByteArray() const;
    // Adds the image's files under a fresh collection key and selects it. A
    // damaged image raises 0x80040011 (nothing loaded) or a record's 0x80040010
    // (the files before it stay).
    bool SetCompleteDataString(const QByteArray& bytImage);
    // Moves the files of one collection key to another; returns how many.
    [[nodiscard]] int32_t MigrateCollectionKey(const QString& strOldKey, const QString& strNewKey);

    // An empty collection key means the selected one, and is written back.
    QStringList EnumPersonalKeys(QString& strCollectionKey) const;
    QStringList EnumPersonalKeys() const;
    QStringList EnumStoredFileNames(QString& strCollectionKey) const;
    QStringList EnumStoredFileNames() const;
    int32_t ObjectCount(QString& strCollectionKey) const;
    int32_t ObjectCount() const;
    int32_t PersonalKeyCount(QString& strCollectionKey) const;
    int32_t PersonalKeyCount() const;
    QStringList EnumCollectionKeys() const;

    // Starts a pending file and selects it. An empty collection key keeps the
    // selected one; an empty personal key gets a fresh one. Both are written back.
    void CreateStoredFile(QString& strCollectionKey, QString& strPersonalKey);
    // Completes the pending file and announces the addition.
    void FileComplete();

    QString PersonalKey() const { return m_personalKey; }
    void SetPersonalKey(const QString& key) { m_personalKey = key; }
    QString CollectionKey() const { return m_collectionKey; }
    void SetCollectionKey(const QString& key);

    // Whether no other file of the selected collection key has the name; the
    // file named by both exempt keys does not count.
    bool IsUniqueName(const QString& strName, const QString& strExemptCollectionKey = QString(),
                      const QString& strExemptPersonalKey = QString()) const;
    // The proposal, or the proposal with "(1)" to "(1023)", whichever is first
    // unique; false and no change when none is.
    bool BuildUniqueName(QString& strProposedName) const;

    void DestroyAll();
    void DestroyCollectionKey(const QString& strCollectionKey);
    // Removes the files of that personal key and announces each removal.
    void DestroyPersonalKey(const QString& strPersonalKey);

    // The file at the selected keys (the pending one right after
    // CreateStoredFile); null when there is none.
    std::shared_ptr<clsSingleStoredFileByt> WorkingObject() const;
    // Replaces the file at the selected keys; the new one goes to the end.
    void SetWorkingObject(std::shared_ptr<clsSingleStoredFileByt> objFile);

    // Every file in collection order; the container's own objects.
    QList<std::shared_ptr<clsSingleStoredFileByt>> NewEnum() const;

signals:
    void StoredFileChange(int32_t lngChangeType, const QString& strCollectionKey, const QString& strPersonalKey);

private:
    struct Entry {
        QString collectionKey;
        QString personalKey;
        std::shared_ptr<clsSingleStoredFileByt> file;
    };

    qsizetype IndexOf(const QString& collectionKey, const QString& personalKey) const;
    void Add(const QString& collectionKey, const QString& personalKey, std::shared_ptr<clsSingleStoredFileByt> file);
    void Select(const Entry& entry);
    QString KeyOrSelected(QString& strCollectionKey) const;
    void RequireCollectionKey(const char* operation) const;
    template <typename Match> void DestroyWhere(Match&& match);

    QList<Entry> m_files;
    QString m_collectionKey;
    QString m_personalKey;
    bool m_collectionKeySet = false;
    std::shared_ptr<clsSingleStoredFileByt> m_pending;
};
