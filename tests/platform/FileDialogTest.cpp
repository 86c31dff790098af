#include "platform/DialogStartFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FileDialogTest, ADialogStartsInAnExistingFolderAndIsGivenNoNameToPrefill)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir folder(root.path());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("kept")));
    QFile file(folder.filePath(QStringLiteral("kept/last.qwx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString kept = folder.filePath(QStringLiteral("kept"));
    const struct {
        QString given;
        QString start;
    } cases[] = {
        {kept, kept},
        {file.fileName(), kept},
        {folder.filePath(QStringLiteral("Documents")), root.path()},
        {folder.filePath(QStringLiteral("gone/deeper/name")), root.path()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::DialogStartFolder(c.given), c.start) << c.given.toStdString();
}
