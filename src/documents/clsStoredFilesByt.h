#pragma once
// A document's keyed collection of stored files, as far as the script
// interpreter's resource variables use it; the document subsystem's container
// implements it. Every failure raises clsRuntimeError.

#include "documents/clsSingleStoredFileByt.h"

#include <QString>

#include <memory>

class clsStoredFilesByt {
public:
    virtual ~clsStoredFilesByt() = default;

    // Selects the first file of that Name; false and no change when none has it.
    virtual bool SelectFirstOccuranceByName(const QString& strName) = 0;
    // The file at the selected keys (the pending one right after
    // CreateStoredFile); null when there is none.
    virtual std::shared_ptr<clsSingleStoredFileByt> WorkingObject() const = 0;
    // Starts a pending file and selects it. An empty collection key keeps the
    // selected one; an empty personal key gets a fresh one. Both are written back.
    virtual void CreateStoredFile(QString& strCollectionKey, QString& strPersonalKey) = 0;
    // Completes the pending file and announces the addition.
    virtual void FileComplete() = 0;
    // Removes the files of that personal key and announces each removal.
    virtual void DestroyPersonalKey(const QString& strPersonalKey) = 0;
    // Announces that one of the collection's own files changed.
    virtual void ObjectChanged(const clsSingleStoredFileByt& objFile) = 0;
};
