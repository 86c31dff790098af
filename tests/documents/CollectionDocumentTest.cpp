#include "documents/clsQuorvelCollection.h"

#include "Expected.h"
#include "FakeCollectionForm.h"
#include "documents/StoredFileErrors.h"
#include "support/CoreFixture.h"
#include "support/Raises.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using expected::Le16;
using expected::Le32;

QByteArray Prefixed(const QByteArray& field)
{
    return field.size() < 65535 ? Le16(int(field.size())) + field
                                : QByteArray("\xFF\xFF", 2) + Le32(field.size()) + field;
}

class CollectionDocumentTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        form.files->SetCollectionKey(QStringLiteral("doc"));
        collection.SetForm(&form);
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Loads the bytes as a file into a fresh window.
    int32_t LoadIntoFreshForm(const QByteArray& bytes, FakeCollectionForm& target, bool load = true)
    {
        clsQuorvelCollection reader;
        reader.SetForm(&target);
        QString description;
        int32_t code = 0;
        return reader.LoadCollectionFile(WriteFile(QStringLiteral("in.qvc"), bytes), load, description, code);
    }

    QTemporaryDir folder;
    FakeCollectionForm form;
    clsQuorvelCollection collection;
};

TEST_F(CollectionDocumentTest, NewEmptyWindowWritesItsFieldsInOrder)
{
    const QByteArray emptyImage = expected::WithCrc(Le32(8) + Le32(0));
    const QByteArray data = Prefixed("QVC") + Prefixed("Untitled1") + Prefixed("") + Prefixed("") + Le32(1) +
                            Prefixed("") + Prefixed("") + Le16(0) + Le32(1) + Prefixed(expected::CompressedForm("")) +
                            Prefixed(emptyImage) + Le32(0);
    EXPECT_EQ(collection.GetCompleteQVCDataString(false), data);
    EXPECT_EQ(collection.GetSaveReadyData(), expected::WithCrc(data + QByteArray(1, '\0')));
}

TEST_F(CollectionDocumentTest, LongFieldsTakeTheSixBytePrefix)
{
    form.displayName = QString(65535, QLatin1Char('n'));
    form.fileName = QString(65534, QLatin1Char('f'));
    form.loopBox = 1;
    form.loopText = QStringLiteral("12");
    const QByteArray data = collection.GetCompleteQVCDataString(true);
    EXPECT_EQ(data.mid(5, 6), QByteArray::fromHex("ffffffff0000"));
    const QByteArray expectedData = Prefixed("QVC") + QByteArray::fromHex("ffffffff0000") + QByteArray(65535, 'n') +
                                    Le16(65534) + QByteArray(65534, 'f') + Prefixed("") + Le32(1) + Prefixed("") +
                                    Prefixed("") + QByteArray("\xFF\xFF", 2) + Le32(12) + Prefixed("") +
                                    Prefixed(expected::WithCrc(Le32(8) + Le32(0))) + Le32(0);
    EXPECT_EQ(data, expectedData);
}

TEST_F(CollectionDocumentTest, DocumentWithScriptLoopAndAttachmentsComesBackEqual)
{
    form.script = QStringLiteral("<ESC>@Receipt \u00E9\r\n") + QString(100000, QLatin1Char('x'));
    form.loopBox = 1;
    form.loopText = QStringLiteral("250");
    form.displayName = QStringLiteral("Receipt");
    form.fileName = QStringLiteral("/home/user/receipt.qvc");
    form.interOpId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    for (int i = 0; i < 3; ++i) {
        QString key;
        QString personal;
        form.files->CreateStoredFile(key, personal);
        const auto file = form.files->WorkingObject();
        file->SetName(QStringLiteral("Logo%1").arg(i));
        file->SetCompressionFormat(i % 2);
        file->SetUncompressedData(QByteArray(1000 * i + 1, char('a' + i)));
        form.files->FileComplete();
    }
    const QByteArray saved = collection.GetSaveReadyData();
    EXPECT_EQ(collection.IsValidQVCFile(WriteFile(QStringLiteral("saved.qvc"), saved)), clsQuorvelCollection::Loaded);

    FakeCollectionForm target;
    target.files->SetCollectionKey(QStringLiteral("other"));
    EXPECT_EQ(LoadIntoFreshForm(saved, target), clsQuorvelCollection::Loaded);
    EXPECT_EQ(target.script, form.script);
    EXPECT_EQ(target.loopBox, 1);
    EXPECT_EQ(target.loopText, QStringLiteral("250"));
    EXPECT_EQ(target.displayName, form.displayName);
    EXPECT_EQ(target.caption, form.displayName);
    EXPECT_EQ(target.fileName, folder.filePath(QStringLiteral("in.qvc")));
    EXPECT_EQ(target.interOpId, form.interOpId);
    EXPECT_FALSE(target.changed);
    EXPECT_EQ(target.files->EnumStoredFileNames(), QStringList({"Logo0", "Logo1", "Logo2"}));
    EXPECT_EQ(target.files->WorkingObject()->UncompressedData(), QByteArray(2001, 'c'));
    EXPECT_EQ(target.files->GetCompleteDataByteArray(), form.files->GetCompleteDataByteArray());
}

TEST_F(CollectionDocumentTest, ChecksumMismatchIsReportedButStillLoaded)
{
    form.script = QStringLiteral("hello");
    QByteArray saved = collection.GetSaveReadyData();
    saved[saved.size() - 1] = char(saved.at(saved.size() - 1) ^ 1);
    FakeCollectionForm untouched;
    EXPECT_EQ(LoadIntoFreshForm(saved, untouched, false), clsQuorvelCollection::ChecksumMismatch);
    EXPECT_EQ(untouched.script, QString());
    FakeCollectionForm target;
    EXPECT_EQ(LoadIntoFreshForm(saved, target), clsQuorvelCollection::ChecksumMismatch);
    EXPECT_EQ(target.script, QStringLiteral("hello"));
}

TEST_F(CollectionDocumentTest, DamagedDataNeverReadPastTheirEnd)
{
    form.script = QStringLiteral("some script");
    QString key;
    QString personal;
    form.files->CreateStoredFile(key, personal);
    form.files->WorkingObject()->SetData("resource");
    form.files->FileComplete();
    const QByteArray data = collection.GetCompleteQVCDataString(false);
    for (qsizetype length = 0; length < data.size(); ++length) {
        FakeCollectionForm target;
        clsQuorvelCollection reader;
        reader.SetForm(&target);
        const int32_t result = reader.SetCompleteQVCDataString(data.first(length));
        EXPECT_EQ(result, length < 5 ? clsQuorvelCollection::NotACollection : clsQuorvelCollection::LoadFailed)
            << "length " << length;
        EXPECT_EQ(target.script, QString());
        EXPECT_EQ(target.files->TotalCount(), 0);
    }
    EXPECT_EQ(asked.last().text,
              QStringLiteral("The collection failed to load. The reason was that the collection data are damaged. "
                             "Please contact Norvale."));
}

TEST_F(CollectionDocumentTest, BrokenScriptOrResourcesFailWithTheirMessages)
{
    const QByteArray head = Prefixed("QVC") + Prefixed("d") + Prefixed("") + Prefixed("") + Le32(1) + Prefixed("") +
                            Prefixed("") + Le16(0) + Le32(1);
    FakeCollectionForm target;
    clsQuorvelCollection reader;
    reader.SetForm(&target);
    EXPECT_EQ(
        reader.SetCompleteQVCDataString(head + Prefixed("5" + QByteArray(1, '\0') + "xx") + Prefixed("") + Le32(0)),
        clsQuorvelCollection::LoadFailed);
    EXPECT_EQ(asked.last().text, QStringLiteral("Script decompression failed. Please contact Norvale."));
    EXPECT_EQ(target.displayName, QStringLiteral("Untitled1"));

    const QByteArray badImage = expected::WithCrc(Le32(8) + Le32(0)) + "!";
    EXPECT_EQ(reader.SetCompleteQVCDataString(head + Prefixed(expected::CompressedForm("s")) +
                                              Prefixed(badImage.mid(1)) + Le32(0)),
              clsQuorvelCollection::LoadFailed);
    EXPECT_EQ(asked.last().text, QStringLiteral("The collection failed to load. The reason was Stored File Container "
                                                "Failed CRC32 Check. Please contact Norvale."));
    EXPECT_EQ(target.script, QStringLiteral("s"));

    EXPECT_EQ(reader.SetCompleteQVCDataString(Prefixed("QVX") + QByteArray(40, '\0')),
              clsQuorvelCollection::NotACollection);
    clsQuorvelCollection unbound;
    EXPECT_TRUE(qvtest::Raises([&] { (void)unbound.SetCompleteQVCDataString(head); }, StoredFileError::FormNotSet,
                               "clsQuorvelCollection: SetCompleteDataString", "Edit form object not set."));
}

TEST_F(CollectionDocumentTest, EmptyResourceFieldLoadsNoResources)
{
    FakeCollectionForm source;
    source.files->SetCollectionKey(QStringLiteral("source"));
    clsQuorvelCollection writer;
    writer.SetForm(&source);
    for (const char* data : {"first", "second"}) {
        QString key;
        QString personal;
        source.files->CreateStoredFile(key, personal);
        source.files->WorkingObject()->SetData(data);
        source.files->FileComplete();
    }
    ASSERT_EQ(collection.SetCompleteQVCDataString(writer.GetCompleteQVCDataString(false)),
              clsQuorvelCollection::Loaded);
    ASSERT_EQ(form.files->TotalCount(), 2);

    // A document without a window has an empty resource field: it loads and
    // adds nothing to the resources the window holds.
    clsQuorvelCollection unbound;
    EXPECT_EQ(collection.SetCompleteQVCDataString(unbound.GetCompleteQVCDataString(false)),
              clsQuorvelCollection::Loaded);
    EXPECT_EQ(form.files->TotalCount(), 2);
}

TEST_F(CollectionDocumentTest, LegacyScriptFiles)
{
    const struct {
        QByteArray bytes;
        int32_t result;
        int16_t box;
        const char* loopText;
        const char* script;
    } cases[] = {
        {"1 12345\r\n<ESC>@line one\r\nline two", 1, 1, "9999", "<ESC>@line one\r\nline two"},
        {"0 3\r\n", 1, 0, "3", ""},
        {"0 3\nunix", 1, 0, "3", "unix"},
        {"1 2 3\r\nx", -3, 0, "1", ""},
        {"x 2\r\nx", -3, 0, "1", ""},
        {"plain text", -3, 0, "1", ""},
        {"7 2\r\nx", -4, 0, "1", ""},
        {"", -4, 0, "1", ""},
    };
    for (const auto& c : cases) {
        FakeCollectionForm target;
        clsQuorvelCollection reader;
        reader.SetForm(&target);
        const QString path = WriteFile(QStringLiteral("old.qvf"), c.bytes);
        QString description;
        int32_t code = 0;
        EXPECT_EQ(reader.LoadCollectionFile(path, true, description, code), c.result) << c.bytes.constData();
        EXPECT_EQ(target.loopBox, c.box) << c.bytes.constData();
        EXPECT_EQ(target.loopText, QString::fromLatin1(c.loopText)) << c.bytes.constData();
        EXPECT_EQ(target.script, QString::fromLatin1(c.script)) << c.bytes.constData();
        if (c.result == 1) {
            EXPECT_EQ(target.fileName, path);
            EXPECT_FALSE(target.changed);
            EXPECT_EQ(reader.IsValidQVCFile(path), 1);
        }
    }
    QString description;
    int32_t code = 0;
    EXPECT_EQ(collection.LoadLegacyQVFFile(WriteFile(QStringLiteral("e.qvf"), ""), false, description, code), -4);
    EXPECT_EQ(code, 62);
    EXPECT_EQ(description, QStringLiteral("Input past end of file"));
    EXPECT_EQ(collection.IsValidQVCFile(folder.filePath(QStringLiteral("missing.qvc"))), -2);

    clsQuorvelCollection unbound;
    EXPECT_EQ(unbound.LoadCollectionFile(WriteFile(QStringLiteral("u.qvf"), "0 1\r\n"), true, description, code), -4);
    EXPECT_EQ(code, StoredFileError::FormNotSet);
}

TEST_F(CollectionDocumentTest, ShortFilesGoToTheLegacyReader)
{
    FakeCollectionForm target;
    EXPECT_EQ(LoadIntoFreshForm(QByteArray("\x03\x00QVC\n", 6), target), clsQuorvelCollection::NotACollection);
    EXPECT_EQ(LoadIntoFreshForm("0 5\r\nQVC", target), clsQuorvelCollection::Loaded);
    EXPECT_EQ(target.script, QStringLiteral("QVC"));
}

} // namespace
