#pragma once
// The one way the programs replace a file they save: the bytes go to a
// temporary beside it, and only a complete, synced file takes its name.

#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QString>

namespace platform {

class DurableFile final : public QIODevice {
public:
    // Every temporary's name is TemporaryPrefix, then six letters or digits.
    static constexpr char kTemporaryMark[] = ".qvsave.";
    // How the temporaries of a save of the file begin: its name, shortened by
    // whole characters where the temporary's name would pass what a folder
    // entry holds, and kTemporaryMark.
    static QString TemporaryPrefix(const QString& fileName);

    // What a commit that fails does with the temporary.
    enum class FailedCommit {
        // Removes it: the caller still has the bytes and may write them again.
        RemoveTemporary,
        // Leaves it with every byte written, for bytes that cannot be had again
        // (a capture); LeftTemporary() names it, and the object lets it be.
        LeaveTemporary,
    };

    // fileName: the file to replace or create; a symbolic link in its place
    // is followed, so that the link stays and its target is replaced.
    explicit DurableFile(const QString& fileName, FailedCommit failedCommit = FailedCommit::RemoveTemporary);
    // Removes the temporary of a file that was not committed.
    ~DurableFile() override;

    // Creates the temporary; the finished file keeps the permissions of the
    // one it replaces, or a new one those a new file gets. Every write after
    // it goes straight to the system, and its result is checked.
    [[nodiscard]] bool Open();
    // As Open, with these permissions for the finished file.
    [[nodiscard]] bool Open(QFileDevice::Permissions permissions);
    // As Open, with these permissions for a new file: one that replaces
    // another keeps that one's.
    [[nodiscard]] bool OpenKeepingPermissions(QFileDevice::Permissions newFile);
    // Syncs the data, gives the temporary the file's name and syncs the
    // folder. False when anything written or done up to the rename failed:
    // the old file is then as it was, and the temporary gone or left as
    // FailedCommit says.
    [[nodiscard]] bool Commit();
    // As Commit, also after a write that failed: the file takes the bytes
    // written before it (a capture keeps what it took before the disk filled).
    [[nodiscard]] bool CommitWritten();
    // As Commit, for a file that must not exist yet: whatever stands under its
    // name is left as it is, and the result is false (EEXIST).
    [[nodiscard]] bool CommitNew();

    // Open, the bytes written and Commit, in one: the file holds the bytes.
    [[nodiscard]] bool Replace(const QByteArray& bytes);
    [[nodiscard]] bool Replace(const QByteArray& bytes, QFileDevice::Permissions permissions);

    // The file that is replaced (the target of a link).
    QString Target() const { return m_target; }
    // The temporary that the bytes go to until the commit; empty when none is open.
    QString TemporaryPath() const { return QFile::decodeName(m_temporary); }
    // The temporary a commit that failed left on disk (FailedCommit::LeaveTemporary); empty when none was left.
    QString LeftTemporary() const { return m_left; }
    // Why the last step failed: errno, and the system's text for it
    // ("No space left on device"), or what the file in the way is.
    int Error() const { return m_error; }
    QString Reason() const { return m_reason; }

    // Written in order, never sought; the size is what has been written.
    bool isSequential() const override { return true; }
    qint64 size() const override { return m_written; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool Fail(int error);
    bool Fail(int error, const QString& reason);
    // Keeps the failure for Commit, with the file left open.
    void Record(int error);
    void Record(int error, const QString& reason);
    bool Start(int mode, bool keepExisting);
    bool Finish(bool replace);
    // Syncs, closes and renames the open temporary; false with the failure recorded.
    bool TakePlace(bool replace);
    void Discard();

    QString m_target;
    FailedCommit m_failedCommit;
    QByteArray m_temporary;
    QString m_left;
    int m_descriptor = -1;
    int m_error = 0;
    qint64 m_written = 0;
    QString m_reason;
};

} // namespace platform
