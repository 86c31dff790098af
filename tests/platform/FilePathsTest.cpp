#include "platform/FilePaths.h"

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

// What stands in the log's place decides: a file is appended to and made
// private, a link or a FIFO is refused and the open never blocks.
TEST(OpenPrivateAppendTest, OnlyARegularFileIsAppendedToAndItIsMadePrivate)
{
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
    const QFile::Permissions privateMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

    const struct {
        QString name;
        bool opens;
    } cases[] = {
        {link, false},
        {fifo, false},
        {target, true},
        {folder.filePath(QStringLiteral("new")), true},
    };
    for (const auto& c : cases) {
        QFile file;
        ASSERT_EQ(platform::OpenPrivateAppend(file, c.name), c.opens) << c.name.toStdString();
        if (c.opens) {
            file.write("added\n");
            file.close();
            EXPECT_EQ(QFile::permissions(c.name), privateMode) << c.name.toStdString();
        }
    }
    EXPECT_EQ(Contents(target), QByteArray("kept\nadded\n"));
    EXPECT_EQ(Contents(folder.filePath(QStringLiteral("new"))), QByteArray("added\n"));
}
