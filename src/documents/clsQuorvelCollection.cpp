#include "clsQuorvelCollection.h"

#include "ByteFields.h"
#include "CompressedForm.h"
#include "StoredFileErrors.h"
#include "clsBytCompressor.h"
#include "clsStoredFilesByt.h"
#include "core/RaisedError.h"
#include "documents/EditCollectionForm.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Fields of this length or more carry a 32-bit length after the marker FF FF.
constexpr uint16_t LongLengthMarker = 0xFFFF;
const QByteArray Magic = QByteArrayLiteral("QVC");

void AppendPrefixed(QByteArray& data, const QByteArray& field)
{
    if (field.size() < LongLengthMarker) {
        ByteFields::AppendUInt16(data, uint16_t(field.size()));
    } else {
        ByteFields::AppendUInt16(data, LongLengthMarker);
        ByteFields::AppendInt32(data, int32_t(field.size()));
    }
    data.append(field);
}

QByteArray ReadPrefixed(ByteFields::Reader& reader)
{
    const uint16_t shortLength = reader.UInt16();
    return reader.Bytes(shortLength == LongLengthMarker ? qint64(reader.UInt32()) : qint64(shortLength));
}

} // namespace

QByteArray clsQuorvelCollection::Write(const Fields& fields)
{
    QByteArray data;
    AppendPrefixed(data, fields.magic);
    AppendPrefixed(data, fields.displayName);
    AppendPrefixed(data, fields.fileName);
    AppendPrefixed(data, fields.interopId);
    ByteFields::AppendInt32(data, fields.version);
    AppendPrefixed(data, fields.reservedText1);
    AppendPrefixed(data, fields.reservedText2);
    ByteFields::AppendUInt16(data, fields.loopEnabled ? 0xFFFF : 0x0000);
    ByteFields::AppendInt32(data, fields.loopCount);
    AppendPrefixed(data, fields.script);
    AppendPrefixed(data, fields.containerImage);
    ByteFields::AppendInt32(data, int32_t(fields.reservedNumber));
    return data;
}

QByteArray clsQuorvelCollection::GetCompleteQVCDataString(bool bolDontUpdateScript)
{
    Fields& fields = m_fields;
    fields.magic = Magic;
    fields.version = 1;
    fields.script.clear();
    if (!m_form) {
        fields.containerImage.clear();
        return Write(fields);
    }
    fields.loopCount = LoopCount(m_form->txtLoop());
    fields.loopEnabled = m_form->chkLoop() != 0;
    fields.displayName = platform::ToCp1252(m_form->DisplayName());
    fields.fileName = platform::ToCp1252(m_form->Filename());
    fields.interopId = platform::ToCp1252(m_form->strInterOpID());
    if (!bolDontUpdateScript) {
        int32_t code = 0;
        fields.script = clsBytCompressor().bytEasyCompress(platform::ToCp1252(m_form->txtEdit()), code);
        if (code != 0) {
            platform::MsgBox(QStringLiteral("Compression operation failed in collection updating. It is not "
                                            "recommended that you save any files, they may become corrupt."));
            return {};
        }
    }
    const std::shared_ptr<clsStoredFilesByt> files = m_form->StoredFilesByt();
    fields.containerImage = files ? files->GetCompleteDataByteArray() : QByteArray();
    return Write(fields);
}

QByteArray clsQuorvelCollection::GetSaveReadyData()
{
    QByteArray data = GetCompleteQVCDataString(false);
    if (data.isEmpty())
        return {};
    data.append('\0');
    ByteFields::AppendInt32(data, int32_t(ByteFields::Crc32(data)));
    return data;
}

int32_t clsQuorvelCollection::SetCompleteQVCDataString(const QByteArray& bytData) { return LoadData(bytData, true); }

int32_t clsQuorvelCollection::LoadData(const QByteArray& bytData, bool tellUser)
{
    RequireForm("SetCompleteDataString");
    ByteFields::Reader reader(bytData);
    Fields fields;
    fields.magic = ReadPrefixed(reader);
    if (reader.Failed() || fields.magic != Magic)
        return NotACollection;
    fields.displayName = ReadPrefixed(reader);
    fields.fileName = ReadPrefixed(reader);
    fields.interopId = ReadPrefixed(reader);
    fields.version = reader.Int32();
    fields.reservedText1 = ReadPrefixed(reader);
    fields.reservedText2 = ReadPrefixed(reader);
    fields.loopEnabled = reader.UInt16() == 0xFFFF;
    fields.loopCount = reader.Int32();
    const QByteArray compressedScript = ReadPrefixed(reader);
    fields.containerImage = ReadPrefixed(reader);
    fields.reservedNumber = reader.UInt32();
    // Data whose checksum failed may still be loaded, so their fields are
    // checked before anything of them is used.
    if (reader.Failed())
        return FailLoad({RuntimeError::InvalidFileFormat, QStringLiteral("The collection data are damaged")},
                        FailureMessage(QStringLiteral("that the collection data are damaged")), tellUser);

    int32_t code = 0;
    const clsBytCompressor compressor;
    const QByteArray script = tellUser ? compressor.bytEasyDecompress(compressedScript, code)
                                       : compressor.DecompressQuietly(compressedScript, code);
    if (code != 0)
        return FailLoad({RuntimeError::InvalidFileFormat, QStringLiteral("The compressed script is damaged")},
                        QStringLiteral("Script decompression failed. Please contact Norvale."), tellUser);
    m_fields = fields;
    FillForm(script);

    // An empty resource field is what a document without a window writes.
    if (!fields.containerImage.isEmpty()) {
        try {
            m_form->StoredFilesByt()->SetCompleteDataString(fields.containerImage);
        } catch (const RaisedError& error) {
            m_recovered = Recovered::ScriptOnly;
            return FailLoad({error.Number(), error.Description()}, FailureMessage(error.Description()), tellUser);
        }
    }
    m_form->SetChanged(false);
    m_form->SetCaption(platform::FromCp1252(fields.displayName));
    return Loaded;
}

QString clsQuorvelCollection::RecoveredScript(const QByteArray& bytData)
{
    ByteFields::Reader reader(bytData);
    // The magic, the display name, the file name and the interop id.
    for (int text = 0; text < 4; ++text)
        (void)ReadPrefixed(reader);
    (void)reader.Int32();
    (void)ReadPrefixed(reader);
    (void)ReadPrefixed(reader);
    (void)reader.UInt16();
    (void)reader.Int32();
    const uint16_t shortLength = reader.UInt16();
    const qint64 length = shortLength == LongLengthMarker ? qint64(reader.UInt32()) : qint64(shortLength);
    if (reader.Failed())
        return {};
    const QByteArray form = reader.Bytes(qMin<qint64>(length, reader.Remaining()));
    return platform::FromCp1252(CompressedForm::ReadablePrefix(form));
}

void clsQuorvelCollection::RequireForm(const char* operation) const
{
    if (!m_form)
        throw RaisedError(StoredFileError::FormNotSet,
                          QStringLiteral("clsQuorvelCollection: ") + QLatin1String(operation),
                          QStringLiteral("Edit form object not set."));
}

void clsQuorvelCollection::FillForm(const QByteArray& script)
{
    m_form->SetTxtLoop(QString::number(m_fields.loopCount));
    m_form->SetChkLoop(m_fields.loopEnabled ? 1 : 0);
    m_form->SetDisplayName(platform::FromCp1252(m_fields.displayName));
    m_form->SetFilename(platform::FromCp1252(m_fields.fileName));
    m_form->SetStrInterOpID(platform::FromCp1252(m_fields.interopId));
    m_form->SetScriptBytes(script);
}

QString clsQuorvelCollection::FailureMessage(const QString& reason)
{
    return QStringLiteral("The collection failed to load. The reason was ") + reason +
           QStringLiteral(". Please contact Norvale.");
}

int32_t clsQuorvelCollection::FailLoad(LoadFailure failure, const QString& message, bool tellUser)
{
    m_loadFailure = std::move(failure);
    if (tellUser)
        platform::MsgBox(message);
    return LoadFailed;
}

int32_t clsQuorvelCollection::LoopCount(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    const double value = std::nearbyint(match.captured(0).trimmed().toDouble());
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}
