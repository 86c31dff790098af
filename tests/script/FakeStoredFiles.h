#pragma once
// The real stored-file collection for the variable store's tests, with named
// files added in one call and a record of the changes it announced.

#include "documents/clsStoredFilesByt.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class RecordingStoredFiles final : public clsStoredFilesByt {
public:
    // The collection's files after its last announced addition or removal.
    QList<std::shared_ptr<clsSingleStoredFileByt>> files;
    int added = 0;
    int changed = 0;
    QStringList destroyedKeys;

    RecordingStoredFiles()
    {
        SetCollectionKey(QStringLiteral("doc"));
        connect(this, &clsStoredFilesByt::StoredFileChange, this,
                [this](int32_t type, const QString&, const QString& personalKey) {
                    if (type == FileAdded)
                        ++added;
                    else if (type == FileChanged)
                        ++changed;
                    else if (type == FileRemoved)
                        destroyedKeys.append(personalKey);
                    files = NewEnum();
                });
    }

    // A file the test starts with (personal key "key0", "key1", ...); not
    // counted as an addition.
    std::shared_ptr<clsSingleStoredFileByt> Add(const QString& name, const QByteArray& data,
                                                int32_t format = clsSingleStoredFileByt::FormatPlain)
    {
        QString collectionKey;
        QString personalKey = QStringLiteral("key%1").arg(files.size());
        CreateStoredFile(collectionKey, personalKey);
        const std::shared_ptr<clsSingleStoredFileByt> file = WorkingObject();
        file->SetName(name);
        file->SetCompressionFormat(format);
        file->SetUncompressedData(data);
        FileComplete();
        --added;
        return file;
    }
};
