#include "documents/clsSingleStoredFileByt.h"

#include "Expected.h"
#include "documents/StoredFileErrors.h"
#include "support/CoreFixture.h"
#include "support/Raises.h"

namespace {

using expected::Le32;

class StoredFileRecordTest : public CoreFixture {
protected:
    static ::testing::AssertionResult RaisesRecordError(const QByteArray& record, const char* description)
    {
        clsSingleStoredFileByt file;
        return qvtest::Raises([&] { file.SetStorageArray(record); }, StoredFileError::RecordDamaged,
                              "clsSingleStoredFile", description);
    }

    // A file with every field set, its data held compressed.
    static clsSingleStoredFileByt FullFile(const QByteArray& data)
    {
        clsSingleStoredFileByt file;
        file.SetIsDefined(true);
        file.SetName(QStringLiteral("Logo"));
        file.SetDescription(QStringLiteral("Kiosk logo, 203 dpi"));
        file.SetOriginalFileName(QStringLiteral("C:\\Art\\logo.bmp"));
        file.SetFileType(QStringLiteral("BMP"));
        file.SetGeneralByteArrayAsString(QStringLiteral("80"));
        file.SetGeneralLongValue(-7);
        file.SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
        file.SetUncompressedData(data);
        return file;
    }
};

TEST_F(StoredFileRecordTest, FreshFileGivesTheEmptyRecord)
{
    const clsSingleStoredFileByt file;
    const QByteArray record = file.StorageArray();
    const QByteArray body = Le32(37) + QByteArray(1, '\0') + QByteArray(6 * 4 + 2 * 4, '\0');
    EXPECT_EQ(record, expected::WithCrc(body));
    EXPECT_EQ(record.size(), 41);
    EXPECT_EQ(file.SizeOfStorageArray(), 41);
}

TEST_F(StoredFileRecordTest, NamedFileWithDataGivesItsFieldsInOrder)
{
    clsSingleStoredFileByt file;
    file.SetName(QStringLiteral("abc"));
    file.SetData(QByteArray::fromHex("0102"));
    const QByteArray record = file.StorageArray();
    EXPECT_EQ(record, expected::WithCrc(Le32(42) + QByteArray(1, '\0') + Le32(3) + "abc" + Le32(0) + Le32(0) + Le32(0) +
                                        Le32(0) + Le32(0) + Le32(0) + Le32(2) + QByteArray::fromHex("0102")));
    EXPECT_EQ(record.size(), 46);

    clsSingleStoredFileByt loaded;
    loaded.SetStorageArray(record);
    EXPECT_EQ(loaded.Name(), QStringLiteral("abc"));
    EXPECT_EQ(loaded.GetData(), QByteArray::fromHex("0102"));
    EXPECT_TRUE(loaded.HasData());
}

TEST_F(StoredFileRecordTest, RecordsOfManySizesComeBackEqual)
{
    for (const int size : {0, 1, 2, 100, 65535, 65536, 1 << 20}) {
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 7) ^ (i >> 5));
        for (const int32_t format : {clsSingleStoredFileByt::FormatPlain, clsSingleStoredFileByt::FormatCompressed}) {
            clsSingleStoredFileByt file = FullFile({});
            file.SetCompressionFormat(format);
            file.SetUncompressedData(data);
            const QByteArray record = file.StorageArray();
            EXPECT_EQ(record, expected::Record(true, "Logo", "Kiosk logo, 203 dpi", "C:\\Art\\logo.bmp", "BMP", format,
                                               "80", -7, format == 1 ? expected::CompressedForm(data) : data));

            clsSingleStoredFileByt loaded;
            loaded.SetStorageArray(record);
            EXPECT_TRUE(loaded.IsDefined());
            EXPECT_EQ(loaded.Name(), QStringLiteral("Logo"));
            EXPECT_EQ(loaded.Description(), QStringLiteral("Kiosk logo, 203 dpi"));
            EXPECT_EQ(loaded.OriginalFileName(), QStringLiteral("C:\\Art\\logo.bmp"));
            EXPECT_EQ(loaded.FileType(), QStringLiteral("BMP"));
            EXPECT_EQ(loaded.GeneralByteArrayAsString(), QStringLiteral("80"));
            EXPECT_EQ(loaded.GeneralLongValue(), -7);
            EXPECT_EQ(loaded.CompressionFormat(), format);
            EXPECT_EQ(loaded.DataLength(), size);
            EXPECT_EQ(loaded.UncompressedData(), data);
            EXPECT_EQ(loaded.HasData(), !loaded.GetData().isEmpty());
        }
    }
}

TEST_F(StoredFileRecordTest, EveryFlippedByteAfterTheLengthFailsTheCheck)
{
    const QByteArray record = FullFile("some resource data").StorageArray();
    for (qsizetype i = 4; i < record.size(); ++i) {
        QByteArray damaged = record;
        damaged[i] = char(damaged[i] ^ 0x5A);
        EXPECT_TRUE(RaisesRecordError(damaged, "Stored File Failed CRC32 Check")) << "byte " << i;
    }
}

TEST_F(StoredFileRecordTest, TruncatedRecordsFailAndLeaveTheFileUnchanged)
{
    const QByteArray record = FullFile("some resource data").StorageArray();
    for (qsizetype length = 0; length < record.size(); ++length) {
        clsSingleStoredFileByt file;
        file.SetName(QStringLiteral("kept"));
        const char* description = length < 9 ? "Stored File Is Too Small To Process" : "Stored File Failed CRC32 Check";
        EXPECT_TRUE(qvtest::Raises([&] { file.SetStorageArray(record.first(length)); }, StoredFileError::RecordDamaged,
                                   "clsSingleStoredFile", description))
            << "length " << length;
        EXPECT_EQ(file.Name(), QStringLiteral("kept"));
    }
}

TEST_F(StoredFileRecordTest, FieldLengthsPastTheCheckedBytesAreRefused)
{
    // Checksums match, but a field claims more bytes than the record holds.
    const QByteArray header = QByteArray(1, '\0');
    const QByteArray bodies[] = {
        header + Le32(1000) + "abc",
        header + Le32(-1) + "abcd",
        header + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(1) + Le32(0) + Le32(0) + Le32(0x7FFFFFFF),
        header + Le32(3) + "abc",
    };
    for (const QByteArray& body : bodies)
        EXPECT_TRUE(
            RaisesRecordError(expected::WithCrc(Le32(body.size() + 4) + body), "Stored File Is Too Small To Process"));
    // A covered length beyond the record, even with a matching checksum at its end.
    const QByteArray record = clsSingleStoredFileByt().StorageArray();
    QByteArray longer = record;
    longer.replace(0, 4, Le32(5000));
    EXPECT_TRUE(RaisesRecordError(longer, "Stored File Failed CRC32 Check"));
}

TEST_F(StoredFileRecordTest, CompressedDataAreKeptPlainOnceAndDeclaredWithoutDecompressing)
{
    clsSingleStoredFileByt file;
    file.SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
    file.SetUncompressedData("abc");
    EXPECT_EQ(file.GetData(), expected::CompressedForm("abc"));
    EXPECT_EQ(file.DataLength(), 3);
    EXPECT_EQ(file.CompressedLength(), expected::CompressedForm("abc").size());
    EXPECT_EQ(file.UncompressedData(), QByteArray("abc"));

    // Held bytes that cannot be decompressed give no data after the message.
    file.SetData("3" + QByteArray(1, '\0') + "broken");
    EXPECT_TRUE(file.UncompressedData().isEmpty());
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(StoredFileRecordTest, EmptyTextsAndDataClearTheirFields)
{
    clsSingleStoredFileByt file;
    file.SetName(QStringLiteral("x"));
    file.SetName(QString());
    EXPECT_EQ(file.Name(), QString());
    file.SetData("x");
    EXPECT_TRUE(file.HasData());
    file.SetData({});
    EXPECT_FALSE(file.HasData());
    EXPECT_EQ(file.StorageArray(), clsSingleStoredFileByt().StorageArray());
}

} // namespace
