#include "documents/DocumentResources.h"

#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"
#include "support/CoreFixture.h"
#include "support/FileRefusals.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class DocumentResourcesTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        files.SetCollectionKey(QStringLiteral("WINDOW"));
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A record of another document, as a dropped collection holds it.
    static std::shared_ptr<clsSingleStoredFileByt> Record(const QString& name, const QByteArray& data)
    {
        auto record = std::make_shared<clsSingleStoredFileByt>();
        record->SetName(name);
        record->SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
        record->SetUncompressedData(data);
        return record;
    }

    QTemporaryDir folder;
    clsStoredFilesByt files;
    int changes = 0;
    DocumentResources resources{files, [this] { ++changes; }};
};

TEST_F(DocumentResourcesTest, EqualDataIsAddedOnceAndAnswersWithTheFirstFile)
{
    QString name = QStringLiteral("logo.bmp");
    QString firstKey;
    ASSERT_EQ(resources.EasyAddResourceByDataByt("BM-bytes", name, QStringLiteral("C:\\art\\logo.bmp"), firstKey),
              DocumentResources::ResAdded);
    const std::shared_ptr<clsSingleStoredFileByt> added = files.WorkingObject();
    EXPECT_EQ(files.PersonalKey(), firstKey) << "the new file is left selected";
    EXPECT_EQ(added->Name(), QStringLiteral("logo.bmp"));
    EXPECT_EQ(added->OriginalFileName(), QStringLiteral("C:\\art\\logo.bmp"));
    EXPECT_EQ(added->CompressionFormat(), clsSingleStoredFileByt::FormatCompressed);
    EXPECT_EQ(added->UncompressedData(), QByteArray("BM-bytes"));
    EXPECT_EQ(added->CollectionKey(), QStringLiteral("WINDOW"));
    EXPECT_EQ(firstKey.size(), 32);

    QString again = QStringLiteral("other name");
    QString secondKey;
    EXPECT_EQ(resources.EasyAddResourceByDataByt("BM-bytes", again, QString(), secondKey),
              DocumentResources::ResSameDataExists);
    EXPECT_EQ(secondKey, firstKey);
    EXPECT_EQ(again, QStringLiteral("logo.bmp")) << "the caller learns the existing file's name";
    EXPECT_EQ(files.PersonalKeyCount(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(DocumentResourcesTest, ATakenNameIsMadeUniqueInTheCallersVariable)
{
    QString key;
    QString name = QStringLiteral("Dragged Text");
    ASSERT_EQ(resources.EasyAddResourceByDataByt("one", name, QString(), key), DocumentResources::ResAdded);
    name = QStringLiteral("Dragged Text");
    ASSERT_EQ(resources.EasyAddResourceByDataByt("two", name, QString(), key), DocumentResources::ResAdded);
    EXPECT_EQ(name, QStringLiteral("Dragged Text(1)"));
    EXPECT_EQ(files.EnumStoredFileNames(), QStringList({"Dragged Text", "Dragged Text(1)"}));
}

TEST_F(DocumentResourcesTest, WithEveryNameTakenNothingIsAdded)
{
    auto taken = Record(QStringLiteral("r"), "0");
    QString key;
    ASSERT_EQ(resources.EasyAddResourceBySingleStoredFile(taken, false, key), DocumentResources::ResAdded);
    for (int i = 1; i <= 1023; ++i)
        ASSERT_EQ(resources.EasyAddResourceBySingleStoredFile(Record(QStringLiteral("r(%1)").arg(i), "x"), true, key),
                  DocumentResources::ResAdded);
    const int before = changes;

    QString name = QStringLiteral("r");
    EXPECT_EQ(resources.EasyAddResourceByDataByt("new", name, QString(), key), DocumentResources::ResNoUniqueName);
    EXPECT_EQ(files.PersonalKeyCount(), 1024);
    EXPECT_EQ(changes, before);
}

TEST_F(DocumentResourcesTest, AFileIsAddedUnderItsNameWithItsPathAsOrigin)
{
    const QString path = WriteFile(QStringLiteral("label.prn"), "\x1b@label");
    QString key;
    ASSERT_EQ(resources.EasyAddResourceByFilename(path, QString(), key), DocumentResources::ResAdded);
    EXPECT_EQ(files.WorkingObject()->Name(), QStringLiteral("label.prn"));
    EXPECT_EQ(files.WorkingObject()->OriginalFileName(), path);
    EXPECT_EQ(files.WorkingObject()->UncompressedData(), QByteArray("\x1b@label"));

    const QString copy = WriteFile(QStringLiteral("copy.prn"), "other");
    ASSERT_EQ(resources.EasyAddResourceByFilename(copy, QStringLiteral("Given"), key, QStringLiteral("mail.prn")),
              DocumentResources::ResAdded);
    EXPECT_EQ(files.WorkingObject()->Name(), QStringLiteral("Given"));
    EXPECT_EQ(files.WorkingObject()->OriginalFileName(), QStringLiteral("mail.prn"));
}

TEST_F(DocumentResourcesTest, FilesThatGiveNoDataAddNothing)
{
    const QString empty = WriteFile(QStringLiteral("empty.bin"), {});
    const QString locked = WriteFile(QStringLiteral("locked.bin"), "secret");
    const qvtest::ClosedPath closed(locked, {});
    if (!closed.Failure().isEmpty())
        GTEST_SKIP() << closed.Failure().toStdString();
    const struct {
        QString path;
        int32_t result;
    } cases[] = {
        {folder.filePath(QStringLiteral("missing.bin")), DocumentResources::ResFileNotFound},
        {empty, DocumentResources::ResFileNotLoaded},
        {locked, DocumentResources::ResFileNotLoaded},
    };
    for (const auto& c : cases) {
        QString key;
        EXPECT_EQ(resources.EasyAddResourceByFilename(c.path, QString(), key), c.result) << c.path.toStdString();
    }
    EXPECT_EQ(files.PersonalKeyCount(), 0);
    EXPECT_EQ(changes, 0) << "a failed addition does not mark the document changed";
}

TEST_F(DocumentResourcesTest, ARecordOfAnotherDocumentJoinsItself)
{
    QString key;
    QString name = QStringLiteral("logo");
    ASSERT_EQ(resources.EasyAddResourceByDataByt("pixels", name, QString(), key), DocumentResources::ResAdded);
    const QString existingKey = key;

    // Equal data are found although the record holds them compressed.
    EXPECT_EQ(resources.EasyAddResourceBySingleStoredFile(Record(QStringLiteral("logo"), "pixels"), false, key),
              DocumentResources::ResSameDataExists);
    EXPECT_EQ(key, existingKey);

    const auto twin = Record(QStringLiteral("logo"), "pixels");
    ASSERT_EQ(resources.EasyAddResourceBySingleStoredFile(twin, true, key), DocumentResources::ResAdded);
    EXPECT_EQ(files.WorkingObject(), twin) << "the record itself is kept, not a copy";
    EXPECT_EQ(twin->Name(), QStringLiteral("logo(1)"));
    EXPECT_EQ(twin->PersonalKey(), key);
    EXPECT_EQ(twin->CollectionKey(), QStringLiteral("WINDOW"));
    EXPECT_EQ(files.PersonalKeyCount(), 2);
    EXPECT_EQ(changes, 2);
}

TEST(DocumentResourcesTexts, EachResultHasItsText)
{
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {0, "The operation completed successfully."},
        {1, "A resource with the exact same data already exists in the collection."},
        {-2, "Quorvel could not create a suitable name for the resource."},
        {-3, "The specified file could not be found."},
        {-5, "Unknown Error Number -5."},
        {-1, "Unknown Error Number -1."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentResources::GetAddErrorText(c.code), QString::fromLatin1(c.text)) << c.code;
}

TEST(DocumentResourcesTexts, TheSubmenuListsTenNamesThenMore)
{
    QStringList names;
    for (int i = 0; i < 15; ++i)
        names.append(QStringLiteral("r%1").arg(i));
    const struct {
        int count;
        QStringList captions;
    } cases[] = {
        {0, {}},
        {10, names.first(10)},
        {11, names.first(10) + QStringList{"More..."}},
        {15, names.first(10) + QStringList{"More..."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentResources::InsertResourceCaptions(names.first(c.count)), c.captions) << c.count;
    EXPECT_EQ(DocumentResources::ResourceCommand(QStringLiteral("logo")), QStringLiteral("<RESOURCE \"logo\">\r\n"));
}

} // namespace
