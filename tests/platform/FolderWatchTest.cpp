#include "platform/FolderWatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::FolderChange;
using platform::FolderWatch;

namespace {

class FolderWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        folder = root.filePath(QStringLiteral("watched"));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
        ASSERT_TRUE(watch.Start(folder));
    }
    static void Touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString In(const QString& name) const { return folder + QLatin1Char('/') + name; }

    QTemporaryDir root;
    QString folder;
    FolderWatch watch;
};

} // namespace

TEST_F(FolderWatchTest, FilesThatComeGoAndChangeNameAreReportedOnce)
{
    EXPECT_TRUE(watch.Poll().isEmpty()) << "nothing happened";
    Touch(In(QStringLiteral("a.qvc")));
    Touch(In(QStringLiteral("sub/b.qvc")));
    ASSERT_TRUE(QFile::rename(In(QStringLiteral("a.qvc")), In(QStringLiteral("c.qvc"))));
    ASSERT_TRUE(QFile::remove(In(QStringLiteral("sub/b.qvc"))));
    const QList<FolderChange> expected{
        {FolderChange::Added, QStringLiteral("a.qvc")},       {FolderChange::Added, QStringLiteral("sub/b.qvc")},
        {FolderChange::RenamedFrom, QStringLiteral("a.qvc")}, {FolderChange::RenamedTo, QStringLiteral("c.qvc")},
        {FolderChange::Removed, QStringLiteral("sub/b.qvc")},
    };
    EXPECT_EQ(watch.Poll(), expected);
    EXPECT_TRUE(watch.Poll().isEmpty()) << "each change once";
}

TEST_F(FolderWatchTest, MovesAcrossTheFolderEdgeAreArrivalsAndDepartures)
{
    Touch(root.filePath(QStringLiteral("outside.qvc")));
    Touch(In(QStringLiteral("leaving.qvc")));
    ASSERT_TRUE(watch.Poll(1000).size() == 1);
    ASSERT_TRUE(QFile::rename(root.filePath(QStringLiteral("outside.qvc")), In(QStringLiteral("inside.qvc"))));
    ASSERT_TRUE(QFile::rename(In(QStringLiteral("leaving.qvc")), root.filePath(QStringLiteral("left.qvc"))));
    EXPECT_EQ(watch.Poll(), (QList<FolderChange>{{FolderChange::Added, QStringLiteral("inside.qvc")},
                                                 {FolderChange::Removed, QStringLiteral("leaving.qvc")}}));
}

TEST_F(FolderWatchTest, ANewSubfolderIsWatchedWithWhatItAlreadyHolds)
{
    const QString outside = root.filePath(QStringLiteral("ready"));
    ASSERT_TRUE(QDir().mkpath(outside));
    Touch(outside + QStringLiteral("/early.qvc"));
    ASSERT_TRUE(QDir().rename(outside, In(QStringLiteral("ready"))));
    EXPECT_EQ(watch.Poll(), (QList<FolderChange>{{FolderChange::Added, QStringLiteral("ready/early.qvc")}}));
    Touch(In(QStringLiteral("ready/late.qvc")));
    EXPECT_EQ(watch.Poll(), (QList<FolderChange>{{FolderChange::Added, QStringLiteral("ready/late.qvc")}}));

    ASSERT_TRUE(QDir().rename(In(QStringLiteral("ready")), In(QStringLiteral("renamed"))));
    Touch(In(QStringLiteral("renamed/later.qvc")));
    EXPECT_EQ(watch.Poll(), (QList<FolderChange>{{FolderChange::Added, QStringLiteral("renamed/later.qvc")}}))
        << "files of a renamed subfolder carry its new name";
}

TEST_F(FolderWatchTest, AFolderThatGoesOrNeverWasStaysSilent)
{
    Touch(In(QStringLiteral("x.qvc")));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(watch.Poll(), (QList<FolderChange>{{FolderChange::Added, QStringLiteral("x.qvc")},
                                                 {FolderChange::Removed, QStringLiteral("x.qvc")}}));
    EXPECT_TRUE(watch.Poll().isEmpty());

    FolderWatch missing;
    EXPECT_FALSE(missing.Start(root.filePath(QStringLiteral("nowhere"))));
    EXPECT_TRUE(missing.Poll(10).isEmpty());
}

TEST_F(FolderWatchTest, AFileIsReportedWhenItsWriterHasClosedIt)
{
    QFile copy(In(QStringLiteral("copy.qvc")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    ASSERT_EQ(copy.write("half"), 4);
    ASSERT_TRUE(copy.flush());
    EXPECT_TRUE(watch.Poll().isEmpty()) << "a file still being written is not there yet";
    ASSERT_TRUE(QFile::rename(copy.fileName(), In(QStringLiteral("sub/moved.qvc"))));
    EXPECT_TRUE(watch.Poll().isEmpty()) << "nor when it moves meanwhile";
    copy.close();
    EXPECT_EQ(watch.Poll(), (QList<FolderChange>{{FolderChange::Added, QStringLiteral("sub/moved.qvc")}}));

    QFile again(In(QStringLiteral("sub/moved.qvc")));
    ASSERT_TRUE(again.open(QIODevice::WriteOnly | QIODevice::Truncate));
    again.close();
    ASSERT_TRUE(QFile::link(In(QStringLiteral("sub/moved.qvc")), In(QStringLiteral("link.qvc"))));
    EXPECT_EQ(watch.Poll(), (QList<FolderChange>{{FolderChange::Modified, QStringLiteral("sub/moved.qvc")},
                                                 {FolderChange::Added, QStringLiteral("link.qvc")}}))
        << "a file written again is modified; a link has no writer to wait for";

    QFile dropped(In(QStringLiteral("dropped.qvc")));
    ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::rename(dropped.fileName(), root.filePath(QStringLiteral("away.qvc"))));
    dropped.close();
    EXPECT_TRUE(watch.Poll().isEmpty()) << "a file that left before it was finished was never there";
}
