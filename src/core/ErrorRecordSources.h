#pragma once
// What an error record reads from the running program, narrowed so that the
// error reporter knows none of the subsystems that own the values.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One open document as its recovery copy keeps it.
struct RecoveryDocument {
    struct Attachment {
        QString Name;
        QByteArray Data;
    };
    QString DisplayName;
    QString Text;
    QList<Attachment> Attachments;
};

class ErrorRecordSources {
public:
    virtual ~ErrorRecordSources() = default;

    // Empty while there is no current printer profile.
    virtual std::optional<QString> LoadedPrinterGUID() const = 0;
    // Empty while there are no communication settings.
    virtual std::optional<QString> TransmitPort() const = 0;
    // Empty while there is no document collection.
    virtual std::optional<QList<RecoveryDocument>> OpenDocuments() const = 0;
};
