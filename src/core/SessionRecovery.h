#pragma once
// Recovery copies of the documents that a run had not saved when the session
// or the system ended it. Each run keeps its copies in a folder of its own
// inside the recovery folder, marked as its own while it lives; a later start
// takes over the folders of runs that have ended and offers their copies.

#include "ErrorRecordSources.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

namespace SessionRecovery {

// This run's copies.
class RunCopies {
public:
    explicit RunCopies(QString recoveryFolder);
    ~RunCopies();
    RunCopies(const RunCopies&) = delete;
    RunCopies& operator=(const RunCopies&) = delete;

    // Replaces this run's copies with copies of the documents, written as the
    // error reporter writes its copies.
    void Keep(const QList<RecoveryDocument>& documents);
    // The user has saved or discarded every document: the copies go.
    void Discard();
    // Empty until the first copies are kept.
    const QString& Folder() const { return m_folder; }

private:
    QString m_recoveryFolder;
    QString m_folder;
    std::unique_ptr<QLockFile> m_mark;
};

// One document's copy as an ended run left it.
struct LeftCopy {
    QString name;
    QString textFile;
    // The stored files: their names and the files that hold them.
    QList<std::pair<QString, QString>> resources;
};

// The copies that ended runs left, taken over by this start until it ends.
class LeftCopies {
public:
    explicit LeftCopies(const QString& recoveryFolder);
    ~LeftCopies();
    LeftCopies(const LeftCopies&) = delete;
    LeftCopies& operator=(const LeftCopies&) = delete;

    const QList<LeftCopy>& Copies() const { return m_copies; }
    // Empty when the copy cannot be read whole.
    static std::optional<RecoveryDocument> Read(const LeftCopy& copy);
    // Removes the copy's files; a run folder left with none goes too.
    void Remove(const LeftCopy& copy);

private:
    QList<LeftCopy> m_copies;
    std::vector<std::unique_ptr<QLockFile>> m_marks;
};

} // namespace SessionRecovery
