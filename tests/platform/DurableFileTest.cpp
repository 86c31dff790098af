#include "platform/DurableFile.h"
#include "FailingFolderSync.h"
#include "core/SaveLeftovers.h"
#include "support/FileRefusals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

// Every entry of the folder but the ones named: a save leaves no temporary.
QStringList Others(const QString& folder, const QStringList& named)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : named)
        entries.removeAll(name);
    return entries;
}

} // namespace

// A complete file takes the name, keeps the rights of the one it replaces,
// and a link in its place stays, its target replaced.
TEST(DurableFileTest, ACompleteFileReplacesTheOldOneAndALinkStays)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("target"));
    const QString link = folder.filePath(QStringLiteral("link"));
    Write(target, "old");
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(target, link));

    platform::DurableFile file(link);
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.write("new "), 4);
    EXPECT_EQ(file.write("bytes"), 5);
    EXPECT_EQ(file.size(), 9);
    ASSERT_TRUE(file.Commit()) << file.Reason().toStdString();

    EXPECT_EQ(Contents(target), QByteArray("new bytes"));
    EXPECT_EQ(QFile::symLinkTarget(link), target);
    EXPECT_EQ(QFile::permissions(target) & 0x0FFF, QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    EXPECT_EQ(Others(folder.path(), {"target", "link"}), QStringList());
}

// Any failure leaves the old file byte for byte, removes the temporary and
// says the system's reason: a write that finds no room, a file that must be
// new, a folder that is gone, and something in the file's place that no save
// may replace.
TEST(DurableFileTest, AFailureLeavesTheOldFileAsItWasAndSaysWhy)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("target"));
    const QByteArray old(100, 'o');
    Write(target, old);
    {
        const qvtest::FileSizeLimit limit(10);
        platform::DurableFile file(target);
        ASSERT_TRUE(file.Open());
        EXPECT_EQ(file.write(QByteArray(50, 'n')), -1);
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), EFBIG);
        EXPECT_EQ(file.Reason(), QStringLiteral("File too large"));
    }
    EXPECT_EQ(Contents(target), old);

    platform::DurableFile fresh(target);
    EXPECT_FALSE(fresh.Open() && fresh.write("new") == 3 && fresh.CommitNew());
    EXPECT_EQ(fresh.Error(), EEXIST);
    EXPECT_EQ(Contents(target), old);

    platform::DurableFile nowhere(folder.filePath(QStringLiteral("gone/target")));
    EXPECT_FALSE(nowhere.Replace("new"));
    EXPECT_EQ(nowhere.Reason(), QStringLiteral("No such file or directory"));

    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    platform::DurableFile overFifo(fifo);
    EXPECT_FALSE(overFifo.Replace("new"));
    EXPECT_EQ(overFifo.Reason(), QStringLiteral("it is not a regular file"));
    struct stat entry {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &entry), 0);
    EXPECT_TRUE(S_ISFIFO(entry.st_mode));

    // Given up without a commit: the temporary goes with the object.
    {
        platform::DurableFile dropped(target);
        ASSERT_TRUE(dropped.Open());
        EXPECT_EQ(dropped.write("half"), 4);
    }
    EXPECT_EQ(Contents(target), old);
    EXPECT_EQ(Others(folder.path(), {"target", "fifo"}), QStringList());
}

// Bytes that cannot be had again stay when the file cannot take them: a
// commit that fails, at the rename (a folder took the file's place) or after
// a write that failed, leaves the temporary with every byte written when told
// to, and removes it otherwise.
TEST(DurableFileTest, ACommitThatFailsLeavesTheTemporaryWhenToldTo)
{
    using platform::DurableFile;
    for (const DurableFile::FailedCommit failed :
         {DurableFile::FailedCommit::RemoveTemporary, DurableFile::FailedCommit::LeaveTemporary}) {
        const bool leave = failed == DurableFile::FailedCommit::LeaveTemporary;
        for (const bool atRename : {true, false}) {
            SCOPED_TRACE(std::string(leave ? "left" : "removed") + (atRename ? ", at the rename" : ", after a write"));
            QTemporaryDir folder;
            const QString target = folder.filePath(QStringLiteral("target"));
            Write(target, "old");
            const QByteArray written(4000, 'n');
            DurableFile file(target, failed);
            ASSERT_TRUE(file.Open());
            bool committed = true;
            int error = 0;
            if (atRename) {
                ASSERT_EQ(file.write(written), written.size());
                ASSERT_TRUE(QFile::remove(target) && QDir(folder.path()).mkpath(QStringLiteral("target/inside")));
                committed = file.Commit();
                error = EISDIR;
            } else {
                const qvtest::FileSizeLimit full(written.size());
                ASSERT_EQ(file.write(written), written.size());
                EXPECT_EQ(file.write("more"), -1);
                committed = file.Commit();
                error = EFBIG;
            }
            EXPECT_FALSE(committed);
            EXPECT_EQ(file.Error(), error);
            // What stands under the name stays.
            if (atRename)
                EXPECT_TRUE(QFileInfo(target).isDir());
            else
                EXPECT_EQ(Contents(target), QByteArray("old"));
            const QStringList others = Others(folder.path(), {"target"});
            if (leave) {
                ASSERT_EQ(others.size(), 1);
                EXPECT_EQ(file.LeftTemporary(), folder.filePath(others[0]));
                EXPECT_TRUE(others[0].startsWith(DurableFile::TemporaryPrefix(target)));
                EXPECT_EQ(Contents(file.LeftTemporary()), written);
                EXPECT_EQ(file.size(), written.size());
            } else {
                EXPECT_EQ(others, QStringList());
                EXPECT_EQ(file.LeftTemporary(), QString());
            }
        }
    }
}

// A chain of links is followed to its end, which is written even when it does
// not exist yet: every link in the chain stays a link.
TEST(DurableFileTest, AChainOfLinksIsFollowedToItsEndAlsoWhenTheEndIsMissing)
{
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first"));
    const QString middle = folder.filePath(QStringLiteral("middle"));
    const QString end = folder.filePath(QStringLiteral("end"));
    ASSERT_TRUE(QFile::link(middle, first));
    ASSERT_TRUE(QFile::link(end, middle));
    for (const QByteArray& bytes : {QByteArray("made"), QByteArray("replaced")}) {
        SCOPED_TRACE(bytes.toStdString());
        platform::DurableFile file(first);
        ASSERT_TRUE(file.Replace(bytes)) << file.Reason().toStdString();
        EXPECT_EQ(file.Target(), end);
        EXPECT_EQ(QFile::symLinkTarget(first), middle);
        EXPECT_EQ(QFile::symLinkTarget(middle), end);
        EXPECT_EQ(Contents(end), bytes);
    }

    // Links that lead round in a circle hold no file: the system's reason.
    const QString loop = folder.filePath(QStringLiteral("loop"));
    const QString back = folder.filePath(QStringLiteral("back"));
    ASSERT_TRUE(QFile::link(back, loop));
    ASSERT_TRUE(QFile::link(loop, back));
    platform::DurableFile circle(loop);
    EXPECT_FALSE(circle.Replace("new"));
    EXPECT_EQ(circle.Error(), ELOOP);
    EXPECT_EQ(QFile::symLinkTarget(loop), back);
}

// A name as long as a folder entry holds is saved as any other: the
// temporary's name is shortened, and it still starts as only a save's does,
// so that the sweep after a crash finds it and nothing else.
TEST(DurableFileTest, ANameAsLongAsAFolderHoldsIsSavedAndItsTemporariesAreSweptAlone)
{
    QTemporaryDir folder;
    const QString names[] = {QString(250, QLatin1Char('n')), QString(84, QChar(0x20AC)),
                             QStringLiteral("\U0001F5A8").repeated(62)};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString target = folder.filePath(name);
        ASSERT_LE(QFile::encodeName(name).size(), 255);
        platform::DurableFile file(target);
        ASSERT_TRUE(file.Replace("saved")) << file.Reason().toStdString();
        EXPECT_EQ(Contents(target), QByteArray("saved"));

        // A save killed before its rename, and a user's file that only looks like one.
        const QString prefix = platform::DurableFile::TemporaryPrefix(target);
        EXPECT_LE(QFile::encodeName(prefix).size() + 6, 255);
        const QString leftover = folder.filePath(prefix + QStringLiteral("Ab3dE9"));
        const QString users = folder.filePath(prefix + QStringLiteral("notes"));
        Write(leftover, "half");
        Write(users, "keep");
        EXPECT_EQ(SaveLeftovers::Remove({target}, QDateTime::currentDateTime().addSecs(3600)), 1);
        EXPECT_FALSE(QFile::exists(leftover));
        EXPECT_EQ(Contents(users), QByteArray("keep"));
        ASSERT_TRUE(QFile::remove(users));
        EXPECT_EQ(Others(folder.path(), {name}), QStringList());
        ASSERT_TRUE(QFile::remove(target));
    }
}

// Once the rename is done the file is replaced, whatever the folder's sync
// says afterwards: a save that failed would be taken for one that left the
// old file.
TEST(DurableFileTest, AFolderSyncThatFailsAfterTheRenameLeavesASuccessfulSave)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("target"));
    Write(target, "old");
    const qvtest::FailingFolderSync failing;
    platform::DurableFile file(target);
    EXPECT_TRUE(file.Replace("new")) << file.Reason().toStdString();
    EXPECT_EQ(qvtest::FailingFolderSync::Failed(), 1);
    EXPECT_EQ(Contents(target), QByteArray("new"));
    EXPECT_EQ(Others(folder.path(), {"target"}), QStringList());
}
