#include "editor/clsDragDropAttachment.h"

#include "support/Raises.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The shell's file-group descriptor of the names: count, then one record per
// name with the name at offset 72 of a 260-character field.
QByteArray Descriptor(const QStringList& names, bool wide, std::optional<int32_t> declaredCount = std::nullopt)
{
    const int recordSize = wide ? 592 : 332;
    QByteArray block(4 + recordSize * names.size(), '\0');
    const int32_t count = declaredCount.value_or(int32_t(names.size()));
    for (int i = 0; i < 4; ++i)
        block[i] = char((count >> (8 * i)) & 0xFF);
    for (qsizetype n = 0; n < names.size(); ++n) {
        const qsizetype start = 4 + recordSize * n + 72;
        for (qsizetype c = 0; c < names[n].size(); ++c) {
            const char16_t unit = names[n][c].unicode();
            if (wide) {
                block[start + 2 * c] = char(unit & 0xFF);
                block[start + 2 * c + 1] = char(unit >> 8);
            } else {
                block[start + c] = char(unit);
            }
        }
    }
    return block;
}

QString Format(const char* shellFormat) { return clsDragDropAttachment::FormatName(QString::fromLatin1(shellFormat)); }

TEST(DragDropAttachment, FilesOnDiskAreNoAttachments)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.prn"))});
    clsDragDropAttachment reader;
    reader.SetSource(&data);
    EXPECT_EQ(reader.Count(), 0);
    EXPECT_EQ(reader.Filename(0), QString());
    EXPECT_EQ(clsDragDropAttachment::LocalFiles(data), QStringList{"/tmp/a.prn"});
}

TEST(DragDropAttachment, NamesOfBothDescriptorFormsComeBackWhole)
{
    const QString longName = QString(255, QLatin1Char('n')) + QStringLiteral(".prn");
    ASSERT_EQ(longName.size(), 259);
    for (const bool wide : {false, true}) {
        const QStringList names = {wide ? QStringLiteral("Zählung.txt") : QStringLiteral("Caf\u00e9.txt"), longName};
        QMimeData data;
        data.setData(Format(wide ? "FileGroupDescriptorW" : "FileGroupDescriptor"), Descriptor(names, wide));
        clsDragDropAttachment reader;
        reader.SetSource(&data);
        ASSERT_EQ(reader.Count(), 2) << wide;
        EXPECT_EQ(reader.Filename(0), names[0]) << wide;
        EXPECT_EQ(reader.Filename(1), names[1]) << wide;
        EXPECT_TRUE(qvtest::Raises([&] { reader.Filename(2); }, 5, QStringLiteral("clsDragDropAttachment"),
                                   QStringLiteral("Invalid procedure call or argument")));
    }
}

TEST(DragDropAttachment, ACountBeyondTheRecordsListsOnlyTheRecords)
{
    for (const int32_t declared : {1000000, -3}) {
        QMimeData data;
        data.setData(Format("FileGroupDescriptorW"), Descriptor({QStringLiteral("a.txt")}, true, declared));
        clsDragDropAttachment reader;
        reader.SetSource(&data);
        EXPECT_EQ(reader.Count(), declared < 0 ? 0 : 1) << declared;
    }
    QMimeData shortBlock;
    shortBlock.setData(Format("FileGroupDescriptor"), QByteArray("\x05\x00", 2));
    clsDragDropAttachment reader;
    reader.SetSource(&shortBlock);
    EXPECT_EQ(reader.Count(), 0);
}

TEST(DragDropAttachment, ContentIsReadAndSavedPerItem)
{
    QMimeData data;
    data.setData(Format("FileGroupDescriptorW"), Descriptor({QStringLiteral("a.bin"), QStringLiteral("b.bin")}, true));
    data.setData(clsDragDropAttachment::ContentsFormat(1), QByteArray("\x00\x01second", 8));
    clsDragDropAttachment reader;
    reader.SetSource(&data);

    bool success = true;
    EXPECT_TRUE(reader.Attachment(0, success).isEmpty());
    EXPECT_FALSE(success) << "the source holds no content for the first item";
    EXPECT_EQ(reader.Attachment(1, success), QByteArray("\x00\x01second", 8));
    EXPECT_TRUE(success);

    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("out.bin"));
    reader.SaveAttachment(0, target, success);
    EXPECT_FALSE(success);
    EXPECT_FALSE(QFile::exists(target)) << "nothing is written for a refused item";
    reader.SaveAttachment(1, target, success);
    ASSERT_TRUE(success);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("\x00\x01second", 8));
}

} // namespace
