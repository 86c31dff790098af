#include "clsSingleStoredFileByt.h"

#include "ByteFields.h"
#include "StoredFileErrors.h"
#include "clsBytCompressor.h"
#include "core/RaisedError.h"
#include "platform/CodePage1252.h"

#include <QtEndian>

namespace {

// Size of a record without the content of its six length-prefixed fields.
constexpr int32_t FixedRecordSize = 41;

QByteArray ToBytes(const QString& text) { return text.isEmpty() ? QByteArray() : platform::ToCp1252(text); }

RaisedError RecordError(const char* description)
{
    return RaisedError(StoredFileError::RecordDamaged, QStringLiteral("clsSingleStoredFile"),
                       QString::fromLatin1(description));
}

void AppendField(QByteArray& record, const QByteArray& field)
{
    ByteFields::AppendInt32(record, int32_t(field.size()));
    record.append(field);
}

} // namespace

QString clsSingleStoredFileByt::Name() const { return platform::FromCp1252(m_name); }
void clsSingleStoredFileByt::SetName(const QString& name) { m_name = ToBytes(name); }
QString clsSingleStoredFileByt::Description() const { return platform::FromCp1252(m_description); }
void clsSingleStoredFileByt::SetDescription(const QString& text) { m_description = ToBytes(text); }
QString clsSingleStoredFileByt::OriginalFileName() const { return platform::FromCp1252(m_originalFileName); }
void clsSingleStoredFileByt::SetOriginalFileName(const QString& text) { m_originalFileName = ToBytes(text); }
QString clsSingleStoredFileByt::FileType() const { return platform::FromCp1252(m_fileType); }
void clsSingleStoredFileByt::SetFileType(const QString& text) { m_fileType = ToBytes(text); }
QString clsSingleStoredFileByt::GeneralByteArrayAsString() const { return platform::FromCp1252(m_generalByteArray); }
void clsSingleStoredFileByt::SetGeneralByteArrayAsString(const QString& text) { m_generalByteArray = ToBytes(text); }

void clsSingleStoredFileByt::SetCompressionFormat(int32_t format)
{
    m_compressionFormat = format;
    DropPlainCopy();
}

void clsSingleStoredFileByt::GetTempBytes(QByteArray& bytes) const
{
    if (!m_tempBytes.isEmpty())
        bytes = m_tempBytes;
}

void clsSingleStoredFileByt::SetTempBytes(const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        m_tempBytes = bytes;
}

void clsSingleStoredFileByt::SetData(const QByteArray& data)
{
    m_data = data;
    m_hasData = !data.isEmpty();
    DropPlainCopy();
}

void clsSingleStoredFileByt::ClearData() { SetData({}); }

int32_t clsSingleStoredFileByt::DataLength() const
{
    if (m_compressionFormat == FormatCompressed)
        return clsBytCompressor().UncompressedSize(m_data);
    return int32_t(m_data.size());
}

void clsSingleStoredFileByt::SetUncompressedData(const QByteArray& data)
{
    if (m_compressionFormat != FormatCompressed) {
        m_data = data;
        return;
    }
    int32_t code = 0;
    const QByteArray form = clsBytCompressor().bytEasyCompress(data, code);
    if (code != 0) {
        m_compressionFormat = FormatPlain;
        m_data = data;
        DropPlainCopy();
        return;
    }
    m_data = form;
    m_plainCopy = data;
    m_plainCopyValid = true;
}

QByteArray clsSingleStoredFileByt::UncompressedData() const { return Unpacked(true).value_or(QByteArray()); }

std::optional<QByteArray> clsSingleStoredFileByt::QuietUncompressedData() const { return Unpacked(false); }

std::optional<QByteArray> clsSingleStoredFileByt::Unpacked(bool tellUser) const
{
    if (m_compressionFormat != FormatCompressed)
        return m_data;
    if (m_plainCopyValid)
        return m_plainCopy;
    int32_t code = 0;
    const clsBytCompressor compressor;
    QByteArray plain =
        tellUser ? compressor.bytEasyDecompress(m_data, code) : compressor.DecompressQuietly(m_data, code);
    if (code != 0)
        return std::nullopt;
    m_plainCopy = plain;
    m_plainCopyValid = true;
    return plain;
}

int32_t clsSingleStoredFileByt::SizeOfStorageArray() const
{
    return FixedRecordSize + int32_t(m_name.size() + m_description.size() + m_originalFileName.size() +
                                     m_fileType.size() + m_generalByteArray.size() + m_data.size());
}

QByteArray clsSingleStoredFileByt::StorageArray() const
{
    const int32_t size = SizeOfStorageArray();
    QByteArray record;
    record.reserve(size);
    ByteFields::AppendInt32(record, size - 4);
    record.append(m_isDefined ? char(0xFF) : char(0x00));
    AppendField(record, m_name);
    AppendField(record, m_description);
    AppendField(record, m_originalFileName);
    AppendField(record, m_fileType);
    ByteFields::AppendInt32(record, m_compressionFormat);
    AppendField(record, m_generalByteArray);
    ByteFields::AppendInt32(record, m_generalLongValue);
    AppendField(record, m_data);
    ByteFields::AppendInt32(record, int32_t(ByteFields::Crc32(record)));
    return record;
}

void clsSingleStoredFileByt::SetStorageArray(const QByteArray& record)
{
    const qsizetype total = record.size();
    if (total < 9)
        throw RecordError("Stored File Is Too Small To Process");
    // A covered length that does not fit the record cannot match its checksum.
    const int32_t covered = ByteFields::Int32At(record, 0);
    if (covered < 4 || covered > total - 4 ||
        ByteFields::Crc32(QByteArrayView(record).first(covered)) !=
            qFromLittleEndian<uint32_t>(record.constData() + total - 4))
        throw RecordError("Stored File Failed CRC32 Check");

    // Fields are read from the checked bytes only; one that runs past them
    // means the record was cut short before its checksum was made.
    ByteFields::Reader reader(QByteArrayView(record).sliced(4, covered - 4));
    const bool isDefined = !reader.Bytes(1).startsWith('\0');
    QByteArray name = reader.Bytes(reader.Int32());
    QByteArray description = reader.Bytes(reader.Int32());
    QByteArray originalFileName = reader.Bytes(reader.Int32());
    QByteArray fileType = reader.Bytes(reader.Int32());
    const int32_t compressionFormat = reader.Int32();
    QByteArray generalByteArray = reader.Bytes(reader.Int32());
    const int32_t generalLongValue = reader.Int32();
    QByteArray data = reader.Bytes(reader.Int32());
    if (reader.Failed())
        throw RecordError("Stored File Is Too Small To Process");

    m_isDefined = isDefined;
    m_name = std::move(name);
    m_description = std::move(description);
    m_originalFileName = std::move(originalFileName);
    m_fileType = std::move(fileType);
    m_compressionFormat = compressionFormat;
    m_generalByteArray = std::move(generalByteArray);
    m_generalLongValue = generalLongValue;
    SetData(data);
}

void clsSingleStoredFileByt::DropPlainCopy() const
{
    m_plainCopy.clear();
    m_plainCopyValid = false;
}
