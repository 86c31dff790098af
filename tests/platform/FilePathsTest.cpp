#include "platform/FilePaths.h"
#include "support/FileRefusals.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}
} // namespace

// What stands in the file's place decides, in every way of writing: a regular
// file is written as asked and made private; a link, a FIFO or a device is
// refused without the open blocking, and nothing is written through it.
TEST(OpenPrivateFileTest, OnlyARegularFileIsWrittenAndItIsMadePrivate)
{
    using platform::PrivateWrite;
    using platform::RegularFileOpen;
    const QFile::Permissions privateMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const struct {
        const char* what;
        PrivateWrite how;
        QByteArray after; // what an existing file holds afterwards
        RegularFileOpen existingOpens;
    } ways[] = {
        {"appending", PrivateWrite::Append, "kept\nadded\n", RegularFileOpen::Opened},
        {"replacing", PrivateWrite::Replace, "added\n", RegularFileOpen::Opened},
        {"only new", PrivateWrite::CreateNew, "kept\n", RegularFileOpen::Failed},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("target"));
        QFile existing(target);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("kept\n");
        existing.close();
        ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const QString link = folder.filePath(QStringLiteral("link"));
        ASSERT_TRUE(QFile::link(target, link));
        const QString fifo = folder.filePath(QStringLiteral("fifo"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString fresh = folder.filePath(QStringLiteral("new"));

        const struct {
            QString name;
            RegularFileOpen opens;
        } cases[] = {
            {link, RegularFileOpen::NotRegular},
            {fifo, RegularFileOpen::NotRegular},
            {QStringLiteral("/dev/null"), RegularFileOpen::NotRegular},
            {target, way.existingOpens},
            {fresh, RegularFileOpen::Opened},
        };
        for (const auto& c : cases) {
            QFile file;
            ASSERT_EQ(platform::OpenPrivateFile(file, c.name, way.how), c.opens) << c.name.toStdString();
            if (c.opens == RegularFileOpen::Opened) {
                EXPECT_EQ(file.write("added\n"), 6);
                file.close();
                EXPECT_EQ(QFile::permissions(c.name), privateMode) << c.name.toStdString();
            }
        }
        EXPECT_EQ(Contents(target), way.after);
        EXPECT_EQ(Contents(fresh), QByteArray("added\n"));
        EXPECT_EQ(QFile::symLinkTarget(link), target);
    }
}

// A record appended in one piece; a log that cannot be one is named with the
// reason.
TEST(OpenPrivateFileTest, AppendingPrivatelySaysWhyItCouldNot)
{
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("log"));
    EXPECT_EQ(platform::AppendPrivately(log, "one\r\n"), QString());
    EXPECT_EQ(platform::AppendPrivately(log, "two\r\n"), QString());
    EXPECT_EQ(Contents(log), QByteArray("one\r\ntwo\r\n"));
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(platform::AppendPrivately(fifo, "lost"), QStringLiteral("it is not a regular file"));
    EXPECT_FALSE(platform::AppendPrivately(folder.filePath(QStringLiteral("missing/log")), "lost").isEmpty());
}

// A record the disk cannot take whole leaves the log as it was: no part of
// the record in an existing log, and no empty log where there was none.
TEST(OpenPrivateFileTest, ARecordTheDiskCannotTakeLeavesTheLogAsItWas)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("errlog.txt"));
    const QString fresh = folder.filePath(QStringLiteral("new.txt"));
    ASSERT_EQ(platform::AppendPrivately(existing, "first record\r\n"), QString());
    const QByteArray before = Contents(existing);
    {
        // Room for a few bytes of the next record only.
        const qvtest::FileSizeLimit limit(rlim_t(before.size()) + 4);
        EXPECT_EQ(platform::AppendPrivately(existing, "second record\r\n"), QStringLiteral("File too large"));
    }
    {
        const qvtest::FileSizeLimit full(0);
        EXPECT_EQ(platform::AppendPrivately(fresh, "record\r\n"), QStringLiteral("File too large"));
    }
    EXPECT_EQ(Contents(existing), before);
    EXPECT_FALSE(QFile::exists(fresh));
}
