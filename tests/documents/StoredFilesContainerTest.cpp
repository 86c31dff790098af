#include "documents/clsStoredFilesByt.h"

#include "Expected.h"
#include "documents/StoredFileErrors.h"
#include "support/CoreFixture.h"
#include "support/Raises.h"

#include <QRegularExpression>

namespace {

using expected::Le32;

class StoredFilesContainerTest : public CoreFixture {
protected:
    // Adds a complete file under the collection key and returns it.
    std::shared_ptr<clsSingleStoredFileByt> AddFile(const QString& collectionKey, const QString& name,
                                                    const QByteArray& data = {})
    {
        QString key = collectionKey;
        QString personal;
        files.CreateStoredFile(key, personal);
        const std::shared_ptr<clsSingleStoredFileByt> file = files.WorkingObject();
        file->SetName(name);
        file->SetData(data);
        files.FileComplete();
        return file;
    }

    void SetUp() override
    {
        CoreFixture::SetUp();
        QObject::connect(&files, &clsStoredFilesByt::StoredFileChange,
                         [this](int32_t type, const QString& collectionKey, const QString& personalKey) {
                             changes.append(QStringLiteral("%1:%2:%3").arg(type).arg(collectionKey, personalKey));
                         });
    }
    const QStringList& Changes() const { return changes; }

    clsStoredFilesByt files;
    // The change events raised so far as "type:collection:personal".
    QStringList changes;
};

TEST_F(StoredFilesContainerTest, EmptySelectionGivesTheTwelveByteImage)
{
    files.SetCollectionKey(QStringLiteral("K"));
    EXPECT_EQ(files.GetCompleteDataByteArray(), expected::WithCrc(Le32(8) + Le32(0)));
}

TEST_F(StoredFilesContainerTest, ImageHoldsTheSelectedKeysRecordsAndLoadsUnderANewKey)
{
    const auto a = AddFile(QStringLiteral("K"), QStringLiteral("a"), "first");
    AddFile(QStringLiteral("other"), QStringLiteral("x"), "elsewhere");
    files.SetCollectionKey(QStringLiteral("K"));
    const auto b = AddFile(QStringLiteral("K"), QStringLiteral("b"), QByteArray(70000, 'b'));
    b->SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
    b->SetUncompressedData(QByteArray(70000, 'b'));

    const QByteArray recordA = expected::Record(false, "a", "", "", "", 0, "", 0, "first");
    const QByteArray recordB =
        expected::Record(false, "b", "", "", "", 1, "", 0, expected::CompressedForm(QByteArray(70000, 'b')));
    const QByteArray body = Le32(2) + Le32(recordA.size()) + recordA + Le32(recordB.size()) + recordB;
    const QByteArray image = files.GetCompleteDataByteArray();
    EXPECT_EQ(image, expected::WithCrc(Le32(body.size() + 4) + body));

    changes.clear();
    EXPECT_TRUE(files.SetCompleteDataString(image));
    EXPECT_EQ(files.TotalCount(), 5);
    const QString newKey = files.CollectionKey();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(newKey).hasMatch());
    EXPECT_EQ(files.EnumStoredFileNames(), QStringList({"a", "b"}));
    const QStringList personal = files.EnumPersonalKeys();
    EXPECT_EQ(personal.last(), files.PersonalKey());
    EXPECT_EQ(Changes(), QStringList({"0:" + newKey + ":" + personal[0], "0:" + newKey + ":" + personal[1]}));
    EXPECT_EQ(files.WorkingObject()->UncompressedData(), QByteArray(70000, 'b'));
    EXPECT_EQ(files.WorkingObject()->CollectionKey(), newKey);
    EXPECT_EQ(files.GetCompleteDataByteArray(), image);
}

TEST_F(StoredFilesContainerTest, ContainersOfManySizesComeBackEqual)
{
    for (const int count : {1, 2, 7, 40}) {
        clsStoredFilesByt source;
        QString key = QStringLiteral("K");
        for (int i = 0; i < count; ++i) {
            QString personal;
            source.CreateStoredFile(key, personal);
            const auto file = source.WorkingObject();
            file->SetName(QStringLiteral("file%1").arg(i));
            file->SetCompressionFormat(i % 2);
            file->SetUncompressedData(QByteArray(i * 997, char(i)));
            source.FileComplete();
        }
        const QByteArray image = source.GetCompleteDataByteArray();
        clsStoredFilesByt target;
        target.SetCompleteDataString(image);
        ASSERT_EQ(target.TotalCount(), count);
        const auto loaded = target.NewEnum();
        const auto original = source.NewEnum();
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(loaded[i]->Name(), original[i]->Name());
            EXPECT_EQ(loaded[i]->CompressionFormat(), original[i]->CompressionFormat());
            EXPECT_EQ(loaded[i]->UncompressedData(), original[i]->UncompressedData());
            EXPECT_NE(loaded[i]->PersonalKey(), original[i]->PersonalKey());
        }
        EXPECT_EQ(target.GetCompleteDataByteArray(), image);
    }
}

TEST_F(StoredFilesContainerTest, EmptyImageLoadsNothingButMovesTheSelection)
{
    files.SetCollectionKey(QStringLiteral("K"));
    files.SetPersonalKey(QStringLiteral("P"));
    EXPECT_TRUE(files.SetCompleteDataString(expected::WithCrc(Le32(8) + Le32(0))));
    EXPECT_EQ(files.TotalCount(), 0);
    EXPECT_NE(files.CollectionKey(), QStringLiteral("K"));
    EXPECT_EQ(files.PersonalKey(), QString());
}

TEST_F(StoredFilesContainerTest, DamagedImagesAreRefused)
{
    AddFile(QStringLiteral("K"), QStringLiteral("a"), "first");
    AddFile(QStringLiteral("K"), QStringLiteral("b"), "second");
    const QByteArray image = files.GetCompleteDataByteArray();
    const auto containerError = [&](const QByteArray& damaged) {
        clsStoredFilesByt target;
        const auto result =
            qvtest::Raises([&] { target.SetCompleteDataString(damaged); }, StoredFileError::ContainerDamaged,
                           "clsStoredFiles", "Stored File Container Failed CRC32 Check");
        return result && target.TotalCount() == 0;
    };
    for (qsizetype length = 0; length < image.size(); ++length)
        EXPECT_TRUE(containerError(image.first(length))) << "length " << length;
    for (qsizetype i = 4; i < image.size(); ++i) {
        QByteArray damaged = image;
        damaged[i] = char(damaged[i] ^ 0x01);
        EXPECT_TRUE(containerError(damaged)) << "byte " << i;
    }

    // Checksums that match over a count of files that are not there.
    for (const uint32_t count : {0xFFFFFFFFu, 0x80000000u, 2u}) {
        clsStoredFilesByt target;
        EXPECT_TRUE(qvtest::Raises([&] { target.SetCompleteDataString(expected::WithCrc(Le32(8) + Le32(count))); },
                                   StoredFileError::ContainerDamaged, "clsStoredFiles",
                                   "Stored File Container Holds Fewer Files Than It Counts"))
            << count;
        EXPECT_EQ(target.TotalCount(), 0);
    }

    // Checksums that match over records that do not fit.
    const QByteArray record = expected::Record(false, "a", "", "", "", 0, "", 0, "x");
    const QByteArray tooLong = Le32(3) + Le32(record.size()) + record + Le32(1000) + record;
    clsStoredFilesByt target;
    EXPECT_TRUE(
        qvtest::Raises([&] { target.SetCompleteDataString(expected::WithCrc(Le32(tooLong.size() + 4) + tooLong)); },
                       StoredFileError::RecordDamaged, "clsSingleStoredFile", "Stored File Is Too Small To Process"));
    EXPECT_EQ(target.TotalCount(), 1);
    const QByteArray badRecord = Le32(1) + Le32(record.size()) + record.first(record.size() - 1) + "Z";
    EXPECT_TRUE(
        qvtest::Raises([&] { target.SetCompleteDataString(expected::WithCrc(Le32(badRecord.size() + 4) + badRecord)); },
                       StoredFileError::RecordDamaged, "clsSingleStoredFile", "Stored File Failed CRC32 Check"));
}

TEST_F(StoredFilesContainerTest, CreateStoredFileChecksItsKeys)
{
    const QString source = QStringLiteral("clsStoredFiles:CreateStoredFile");
    QString none;
    QString personal;
    EXPECT_TRUE(qvtest::Raises([&] { files.CreateStoredFile(none, personal); }, StoredFileError::CollectionKeyNotSet,
                               source, "Collection Key has not been initialized."));
    QString key = QStringLiteral("K");
    files.CreateStoredFile(key, personal);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(personal).hasMatch());
    EXPECT_EQ(files.TotalCount(), 1);
    EXPECT_TRUE(changes.isEmpty());
    QString second = QStringLiteral("P2");
    EXPECT_TRUE(qvtest::Raises([&] { files.CreateStoredFile(key, second); }, StoredFileError::PendingNotComplete,
                               source,
                               "Previously created object is not marked as complete. Call FileComplete to complete the "
                               "last created object first."));
    files.FileComplete();
    EXPECT_EQ(Changes(), QStringList({"0:K:" + personal}));
    EXPECT_TRUE(qvtest::Raises([&] { files.FileComplete(); }, StoredFileError::NothingPending,
                               "clsStoredFiles:FileComplete", "There is no pending object to complete."));
    EXPECT_TRUE(qvtest::Raises([&] { files.CreateStoredFile(none, personal); }, StoredFileError::KeyNotUnique, source,
                               "Personal Key must be unique."));
    QString withNul = QStringLiteral("a") + QChar(0);
    EXPECT_TRUE(qvtest::Raises([&] { files.CreateStoredFile(key, withNul); }, StoredFileError::NullInKey, source,
                               "Personal Key must not contain any null characters."));
    EXPECT_EQ(files.TotalCount(), 1);
}

TEST_F(StoredFilesContainerTest, UniqueNamesWithinTheSelectedKey)
{
    EXPECT_TRUE(qvtest::Raises([&] { files.ObjectCount(); }, StoredFileError::CollectionKeyNotSet,
                               "clsStoredFiles:ObjectCount", "Collection Key has not been initialized."));
    EXPECT_TRUE(qvtest::Raises([&] { files.IsUniqueName(QStringLiteral("x")); }, StoredFileError::CollectionKeyNotSet,
                               "clsStoredFiles:IsUniqueName", "Collection Key has not been initialized."));
    AddFile(QStringLiteral("K"), QStringLiteral("Logo"));
    const auto logo1 = AddFile(QStringLiteral("K"), QStringLiteral("Logo(1)"));
    AddFile(QStringLiteral("L"), QStringLiteral("Logo(2)"));
    files.SetCollectionKey(QStringLiteral("K"));

    QString name = QStringLiteral("Logo");
    EXPECT_TRUE(files.BuildUniqueName(name));
    EXPECT_EQ(name, QStringLiteral("Logo(2)"));
    name = QStringLiteral("Font");
    EXPECT_TRUE(files.BuildUniqueName(name));
    EXPECT_EQ(name, QStringLiteral("Font"));

    EXPECT_FALSE(files.IsUniqueName(QStringLiteral("Logo(1)")));
    EXPECT_TRUE(files.IsUniqueName(QStringLiteral("Logo(1)"), QStringLiteral("K"), logo1->PersonalKey()));
    EXPECT_FALSE(files.IsUniqueName(QStringLiteral("Logo(1)"), QString(), logo1->PersonalKey()));
    EXPECT_TRUE(files.IsUniqueName(QStringLiteral("logo")));

    for (int i = 2; i <= 1023; ++i)
        AddFile(QStringLiteral("K"), QStringLiteral("Logo(%1)").arg(i));
    name = QStringLiteral("Logo");
    EXPECT_FALSE(files.BuildUniqueName(name));
    EXPECT_EQ(name, QStringLiteral("Logo"));
}

TEST_F(StoredFilesContainerTest, RemovalsAnnounceEachFileInOrder)
{
    const auto a = AddFile(QStringLiteral("K"), QStringLiteral("a"));
    const auto b = AddFile(QStringLiteral("L"), QStringLiteral("b"));
    const auto c = AddFile(QStringLiteral("K"), QStringLiteral("c"));
    changes.clear();
    files.DestroyCollectionKey(QStringLiteral("K"));
    EXPECT_EQ(Changes(), QStringList({"1:K:" + a->PersonalKey(), "1:K:" + c->PersonalKey()}));
    EXPECT_EQ(files.TotalCount(), 1);

    AddFile(QStringLiteral("K"), QStringLiteral("d"));
    changes.clear();
    files.DestroyPersonalKey(b->PersonalKey());
    EXPECT_EQ(Changes(), QStringList({"1:L:" + b->PersonalKey()}));
    AddFile(QStringLiteral("K"), QStringLiteral("e"));
    changes.clear();
    files.DestroyAll();
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(files.TotalCount(), 0);
    QString key = QStringLiteral("K");
    EXPECT_TRUE(files.EnumPersonalKeys(key).isEmpty());
}

TEST_F(StoredFilesContainerTest, SelectionsAndEnumerations)
{
    const auto a = AddFile(QStringLiteral("K"), QStringLiteral("a"), "alpha");
    const auto b = AddFile(QStringLiteral("L"), QStringLiteral("b"), "beta");
    b->SetGeneralByteArrayAsString(QStringLiteral("80"));
    const auto c = AddFile(QStringLiteral("K"), QStringLiteral("c"));
    c->SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
    c->SetUncompressedData("gamma");

    EXPECT_TRUE(files.SelectFirstOccuranceByName(QStringLiteral("b")));
    EXPECT_EQ(files.WorkingObject(), b);
    EXPECT_EQ(files.SelectedObjectName(), QStringLiteral("b"));
    EXPECT_FALSE(files.SelectFirstOccuranceByName(QStringLiteral("B")));
    EXPECT_TRUE(files.SelectFirstOccuranceByData(expected::CompressedForm("gamma"), true));
    EXPECT_EQ(files.WorkingObject(), c);
    EXPECT_TRUE(files.SelectFirstOccuranceByData("alpha", false));
    EXPECT_EQ(files.WorkingObject(), a);
    EXPECT_FALSE(files.SelectFirstOccuranceByData("3" + QByteArray(1, '\0') + "bad", true));
    EXPECT_FALSE(files.SelectFirstOccuranceByGeneralByteArrayAsString(QStringLiteral("80"), QStringLiteral("K")));
    EXPECT_TRUE(files.SelectFirstOccuranceByGeneralByteArrayAsString(QStringLiteral("80")));
    EXPECT_EQ(files.CollectionKey(), QStringLiteral("L"));

    EXPECT_EQ(files.EnumCollectionKeys(), QStringList({"K", "L"}));
    QString selected;
    EXPECT_EQ(files.EnumStoredFileNames(selected), QStringList({"b"}));
    EXPECT_EQ(selected, QStringLiteral("L"));
    QString k = QStringLiteral("K");
    EXPECT_EQ(files.ObjectCount(k), 2);
    EXPECT_EQ(files.PersonalKeyCount(), 1);

    EXPECT_EQ(files.MigrateCollectionKey(QStringLiteral("K"), QStringLiteral("M")), 2);
    EXPECT_EQ(a->CollectionKey(), QStringLiteral("M"));
    EXPECT_EQ(files.EnumCollectionKeys(), QStringList({"M", "L"}));
    EXPECT_EQ(files.CollectionKey(), QStringLiteral("L"));
}

TEST_F(StoredFilesContainerTest, WorkingObjectReplacementAndChangeReports)
{
    const auto a = AddFile(QStringLiteral("K"), QStringLiteral("a"));
    AddFile(QStringLiteral("K"), QStringLiteral("b"));
    files.SelectFirstOccuranceByName(QStringLiteral("a"));
    auto replacement = std::make_shared<clsSingleStoredFileByt>();
    replacement->SetName(QStringLiteral("a2"));
    files.SetWorkingObject(replacement);
    EXPECT_EQ(files.WorkingObject(), replacement);
    EXPECT_EQ(files.EnumStoredFileNames(), QStringList({"b", "a2"}));

    changes.clear();
    files.ObjectChanged(*replacement);
    EXPECT_EQ(Changes(), QStringList({"2:K:" + a->PersonalKey()}));
    EXPECT_TRUE(qvtest::Raises([&] { files.ObjectChanged(*a); }, StoredFileError::NotOwned,
                               "clsStoredFiles:ObjectChanged",
                               "This instance of clsStoredFilesByt doesn't own the object a."));
}

} // namespace
