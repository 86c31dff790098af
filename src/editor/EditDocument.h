#pragma once
// An open script document as the error handler's recovery copies read it.

#include <QByteArray>
#include <QList>
#include <QString>

class EditDocument {
public:
    struct Attachment {
        QString Name;
        QByteArray UncompressedData;
    };

    virtual ~EditDocument() = default;
    virtual QString DisplayName() const = 0;
    virtual QString Text() const = 0;
    virtual bool Changed() const = 0;
    virtual QList<Attachment> StoredFiles() const = 0;
};
