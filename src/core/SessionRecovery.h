#pragma once
// Recovery copies of the documents that a run had not saved when the session
// or the system ended it. Each run keeps its copies in a folder of its own
// inside the recovery folder, marked as its own while it lives; a later start
// takes over the folders of runs that have ended and offers their copies.
// Every level from the configuration folder down must be a private folder of
// the user's own that nobody else may write in: nothing is kept in, read
// through or removed through a link, a folder of someone else's or one open
// to others' writes.

#include "ErrorRecordSources.h"
#include "platform/PrivateSocketFolder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

namespace SessionRecovery {

// The most a copy's file may hold to be opened: the editor takes a text of this
// size in lines of ordinary length, while hundreds of megabytes bring the
// window's text layout down.
inline constexpr qint64 kMostCopyBytes = qint64(64) << 20;

// Where the rule starts: dotfile managers lay the configuration folder out as
// a link to a folder of the user's, so its own link is followed, and from its
// end down nothing is.
QString RuleTop(const QString& configurationFolder);

// "Recovery" in the configuration folder.
QString RecoveryFolder(const QString& configurationFolder);

// This run's copies.
class RunCopies {
public:
    // The rule's top is taken once, here.
    explicit RunCopies(const QString& configurationFolder);
    ~RunCopies();
    RunCopies(const RunCopies&) = delete;
    RunCopies& operator=(const RunCopies&) = delete;

    // Replaces this run's copies with copies of the documents, written as the
    // error reporter writes its copies. The former copies go only once every
    // new one is on the disk whole; otherwise the new ones go and the former
    // stay. Empty when the documents are kept, otherwise why not.
    [[nodiscard]] QString Keep(const QList<RecoveryDocument>& documents);
    // The user has saved or discarded every document: the copies go.
    void Discard();
    // Empty until the first copies are kept.
    const QString& Folder() const { return m_folder; }

private:
    QString m_configurationFolder;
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
    explicit LeftCopies(const QString& configurationFolder);
    ~LeftCopies();
    LeftCopies(const LeftCopies&) = delete;
    LeftCopies& operator=(const LeftCopies&) = delete;

    const QList<LeftCopy>& Copies() const { return m_copies; }
    // What was not read, and why: a link, a folder or file not the user's own,
    // or one open to others' writes.
    const QStringList& Refusals() const { return m_refusals; }
    // The document when every file of the copy is a regular file of at most
    // kMostCopyBytes, read whole, and its text is UTF-8; otherwise empty, and
    // refusal names the document and says why, then names the file at fault
    // in the recovery folder ("Session <id>/<file>"). Each file is read through the run folder held since
    // the copies were listed, never through a link, and only while the run
    // folder's name still stands for that folder: what is read is what Remove
    // removes.
    std::optional<RecoveryDocument> Read(const LeftCopy& copy, QString& refusal) const;
    // Empty when Read would take the copy, otherwise Read's refusal. The files
    // are read a piece at a time and none is kept: checking every copy before
    // the offer holds no more memory than one piece, whatever the copies hold.
    [[nodiscard]] QString Check(const LeftCopy& copy) const;
    // Removes the copy's files from the folder they were listed in, while it is
    // still the user's alone; a run folder left with none goes too.
    void Remove(const LeftCopy& copy);

private:
    struct Run;
    using Runs = std::vector<std::unique_ptr<Run>>;

    Runs::const_iterator RunOf(const LeftCopy& copy) const;
    // The run folder that holds the copy, while its name still stands for it;
    // otherwise none, and refusal says why.
    const platform::PrivateFolder* HeldFolder(const LeftCopy& copy, QString& refusal) const;

    QList<LeftCopy> m_copies;
    QStringList m_refusals;
    platform::PrivateFolder m_recovery;
    Runs m_runs;
};

} // namespace SessionRecovery
