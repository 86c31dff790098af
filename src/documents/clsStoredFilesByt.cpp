#include "clsStoredFilesByt.h"

#include "ByteFields.h"
#include "StoredFileErrors.h"
#include "clsBytCompressor.h"
#include "core/GeneralUtilities.h"
#include "core/RaisedError.h"
#include "platform/CodePage1252.h"

#include <QtEndian>

#include <utility>

namespace {

// Size of an image without its records: covered length, count and CRC-32.
constexpr qsizetype ImageOverhead = 12;
constexpr const char* FailedCrc = "Stored File Container Failed CRC32 Check";
// Candidates BuildUniqueName tries after the proposal itself.
constexpr int MaxNameSuffix = 1023;

RaisedError KeyNotSet(const char* operation)
{
    return RaisedError(StoredFileError::CollectionKeyNotSet,
                       QStringLiteral("clsStoredFiles:") + QLatin1String(operation),
                       QStringLiteral("Collection Key has not been initialized."));
}

RaisedError ContainerDamaged(const char* description)
{
    return RaisedError(StoredFileError::ContainerDamaged, QStringLiteral("clsStoredFiles"), QLatin1String(description));
}

} // namespace

clsStoredFilesByt::~clsStoredFilesByt() = default;

QString clsStoredFilesByt::GetUniqueKey() { return mdlGeneral::GetGUID(); }

qsizetype clsStoredFilesByt::IndexOf(const QString& collectionKey, const QString& personalKey) const
{
    for (qsizetype i = 0; i < m_files.size(); ++i)
        if (m_files[i].collectionKey == collectionKey && m_files[i].personalKey == personalKey)
            return i;
    return -1;
}

void clsStoredFilesByt::Add(const QString& collectionKey, const QString& personalKey,
                            std::shared_ptr<clsSingleStoredFileByt> file)
{
    file->SetCollectionKey(collectionKey);
    file->SetPersonalKey(personalKey);
    m_files.append({collectionKey, personalKey, std::move(file)});
}

void clsStoredFilesByt::Select(const Entry& entry)
{
    m_collectionKey = entry.collectionKey;
    m_personalKey = entry.personalKey;
}

QString clsStoredFilesByt::KeyOrSelected(QString& strCollectionKey) const
{
    if (strCollectionKey.isEmpty())
        strCollectionKey = m_collectionKey;
    return strCollectionKey;
}

void clsStoredFilesByt::RequireCollectionKey(const char* operation) const
{
    if (!m_collectionKeySet)
        throw KeyNotSet(operation);
}

QString clsStoredFilesByt::SelectedObjectName() const
{
    const std::shared_ptr<clsSingleStoredFileByt> file = WorkingObject();
    return file ? file->Name() : QString();
}

void clsStoredFilesByt::ObjectChanged(const clsSingleStoredFileByt& objFile)
{
    for (const Entry& entry : std::as_const(m_files)) {
        if (entry.file.get() == &objFile) {
            SelectedObjectChanged();
            return;
        }
    }
    throw RaisedError(StoredFileError::NotOwned, QStringLiteral("clsStoredFiles:ObjectChanged"),
                      QStringLiteral("This instance of clsStoredFilesByt doesn't own the object ") + objFile.Name() +
                          QStringLiteral("."));
}

void clsStoredFilesByt::SelectedObjectChanged() { emit StoredFileChange(FileChanged, m_collectionKey, m_personalKey); }

bool clsStoredFilesByt::SelectFirstOccuranceByData(const QByteArray& bytData, bool bolCompressed)
{
    QByteArray plain = bytData;
    if (bolCompressed) {
        int32_t code = 0;
        plain = clsBytCompressor().bytEasyDecompress(bytData, code);
        if (code != 0)
            return false;
    }
    for (const Entry& entry : std::as_const(m_files)) {
        if (entry.file->UncompressedData() == plain) {
            Select(entry);
            return true;
        }
    }
    return false;
}

bool clsStoredFilesByt::SelectFirstOccuranceByName(const QString& strName)
{
    for (const Entry& entry : std::as_const(m_files)) {
        if (entry.file->Name() == strName) {
            Select(entry);
            return true;
        }
    }
    return false;
}

bool clsStoredFilesByt::SelectFirstOccuranceByGeneralByteArray(const QByteArray& bytGeneralArray,
                                                               const QString& strCollectionKey)
{
    for (const Entry& entry : std::as_const(m_files)) {
        if ((strCollectionKey.isEmpty() || strCollectionKey == entry.collectionKey) &&
            entry.file->GeneralByteArray() == bytGeneralArray) {
            Select(entry);
            return true;
        }
    }
    return false;
}

bool clsStoredFilesByt::SelectFirstOccuranceByGeneralByteArrayAsString(const QString& strData,
                                                                       const QString& strCollectionKey)
{
    return SelectFirstOccuranceByGeneralByteArray(platform::ToCp1252(strData), strCollectionKey);
}

QByteArray clsStoredFilesByt::GetCompleteDataByteArray() const
{
    QList<QByteArray> records;
    qsizetype size = ImageOverhead;
    for (const Entry& entry : m_files) {
        if (entry.collectionKey == m_collectionKey) {
            records.append(entry.file->StorageArray());
            size += 4 + records.last().size();
        }
    }
    QByteArray image;
    image.reserve(size);
    ByteFields::AppendInt32(image, int32_t(size - 4));
    ByteFields::AppendInt32(image, int32_t(records.size()));
    for (const QByteArray& record : std::as_const(records)) {
        ByteFields::AppendInt32(image, int32_t(record.size()));
        image.append(record);
    }
    ByteFields::AppendInt32(image, int32_t(ByteFields::Crc32(image)));
    return image;
}

bool clsStoredFilesByt::SetCompleteDataString(const QByteArray& bytImage)
{
    const qsizetype total = bytImage.size();
    // An image too short for its own fields, or whose covered length does not
    // fit it, cannot match its checksum.
    if (total < ImageOverhead)
        throw ContainerDamaged(FailedCrc);
    const int32_t covered = ByteFields::Int32At(bytImage, 0);
    if (covered < 8 || covered > total - 4 ||
        ByteFields::Crc32(QByteArrayView(bytImage).first(covered)) !=
            qFromLittleEndian<uint32_t>(bytImage.constData() + total - 4))
        throw ContainerDamaged(FailedCrc);

    ByteFields::Reader reader(QByteArrayView(bytImage).sliced(4, covered - 4));
    // Every file takes at least its length: a count beyond that promises files
    // that are not there, whatever the checksum says.
    const uint32_t count = reader.UInt32();
    if (count > uint32_t(reader.Remaining() / 4))
        throw ContainerDamaged("Stored File Container Holds Fewer Files Than It Counts");
    const QString collectionKey = GetUniqueKey();
    QString personalKey;
    for (uint32_t i = 0; i < count; ++i) {
        const QByteArray record = reader.Bytes(reader.Int32());
        if (reader.Failed())
            throw RaisedError(StoredFileError::RecordDamaged, QStringLiteral("clsSingleStoredFile"),
                              QStringLiteral("Stored File Is Too Small To Process"));
        auto file = std::make_shared<clsSingleStoredFileByt>();
        file->SetStorageArray(record);
        personalKey = GetUniqueKey();
        Add(collectionKey, personalKey, std::move(file));
        emit StoredFileChange(FileAdded, collectionKey, personalKey);
    }
    m_collectionKey = collectionKey;
    m_personalKey = personalKey;
    return true;
}

int32_t clsStoredFilesByt::MigrateCollectionKey(const QString& strOldKey, const QString& strNewKey)
{
    int32_t moved = 0;
    for (Entry& entry : m_files) {
        if (entry.collectionKey == strOldKey) {
            entry.collectionKey = strNewKey;
            entry.file->SetCollectionKey(strNewKey);
            ++moved;
        }
    }
    return moved;
}

QStringList clsStoredFilesByt::EnumPersonalKeys(QString& strCollectionKey) const
{
    const QString key = KeyOrSelected(strCollectionKey);
    QStringList keys;
    for (const Entry& entry : m_files)
        if (entry.collectionKey == key)
            keys.append(entry.personalKey);
    return keys;
}

QStringList clsStoredFilesByt::EnumPersonalKeys() const
{
    QString selected;
    return EnumPersonalKeys(selected);
}

QStringList clsStoredFilesByt::EnumStoredFileNames(QString& strCollectionKey) const
{
    const QString key = KeyOrSelected(strCollectionKey);
    QStringList names;
    for (const Entry& entry : m_files)
        if (entry.collectionKey == key)
            names.append(entry.file->Name());
    return names;
}

QStringList clsStoredFilesByt::EnumStoredFileNames() const
{
    QString selected;
    return EnumStoredFileNames(selected);
}

int32_t clsStoredFilesByt::ObjectCount(QString& strCollectionKey) const
{
    RequireCollectionKey("ObjectCount");
    return int32_t(EnumPersonalKeys(strCollectionKey).size());
}

int32_t clsStoredFilesByt::ObjectCount() const
{
    QString selected;
    return ObjectCount(selected);
}

int32_t clsStoredFilesByt::PersonalKeyCount(QString& strCollectionKey) const
{
    RequireCollectionKey("PersonalKeyCount");
    return int32_t(EnumPersonalKeys(strCollectionKey).size());
}

int32_t clsStoredFilesByt::PersonalKeyCount() const
{
    QString selected;
    return PersonalKeyCount(selected);
}

QStringList clsStoredFilesByt::EnumCollectionKeys() const
{
    QStringList keys;
    for (const Entry& entry : m_files)
        if (!keys.contains(entry.collectionKey))
            keys.append(entry.collectionKey);
    return keys;
}

void clsStoredFilesByt::CreateStoredFile(QString& strCollectionKey, QString& strPersonalKey)
{
    const QString source = QStringLiteral("clsStoredFiles:CreateStoredFile");
    if (m_pending)
        throw RaisedError(StoredFileError::PendingNotComplete, source,
                          QStringLiteral("Previously created object is not marked as complete. Call FileComplete "
                                         "to complete the last created object first."));
    if (!strCollectionKey.isEmpty()) {
        m_collectionKey = strCollectionKey;
        m_collectionKeySet = true;
    } else if (!m_collectionKeySet) {
        throw KeyNotSet("CreateStoredFile");
    }
    if (strPersonalKey.isEmpty())
        strPersonalKey = GetUniqueKey();
    m_personalKey = strPersonalKey;
    if (strCollectionKey.contains(QChar(0)) || strPersonalKey.contains(QChar(0)))
        throw RaisedError(StoredFileError::NullInKey, source,
                          QStringLiteral("Personal Key must not contain any null characters."));
    if (IndexOf(m_collectionKey, m_personalKey) >= 0)
        throw RaisedError(StoredFileError::KeyNotUnique, source, QStringLiteral("Personal Key must be unique."));
    m_pending = std::make_shared<clsSingleStoredFileByt>();
    Add(m_collectionKey, m_personalKey, m_pending);
}

void clsStoredFilesByt::FileComplete()
{
    if (!m_pending)
        throw RaisedError(StoredFileError::NothingPending, QStringLiteral("clsStoredFiles:FileComplete"),
                          QStringLiteral("There is no pending object to complete."));
    const std::shared_ptr<clsSingleStoredFileByt> completed = std::exchange(m_pending, nullptr);
    emit StoredFileChange(FileAdded, completed->CollectionKey(), completed->PersonalKey());
}

void clsStoredFilesByt::SetCollectionKey(const QString& key)
{
    m_collectionKey = key;
    m_collectionKeySet = true;
}

bool clsStoredFilesByt::IsUniqueName(const QString& strName, const QString& strExemptCollectionKey,
                                     const QString& strExemptPersonalKey) const
{
    RequireCollectionKey("IsUniqueName");
    const bool exempting = !strExemptCollectionKey.isEmpty() && !strExemptPersonalKey.isEmpty();
    for (const Entry& entry : m_files) {
        if (entry.collectionKey != m_collectionKey || entry.file->Name() != strName)
            continue;
        if (exempting && entry.collectionKey == strExemptCollectionKey && entry.personalKey == strExemptPersonalKey)
            continue;
        return false;
    }
    return true;
}

bool clsStoredFilesByt::BuildUniqueName(QString& strProposedName) const
{
    for (int i = 0; i <= MaxNameSuffix; ++i) {
        const QString candidate =
            i == 0 ? strProposedName : strProposedName + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
        if (IsUniqueName(candidate)) {
            strProposedName = candidate;
            return true;
        }
    }
    return false;
}

template <typename Match> void clsStoredFilesByt::DestroyWhere(Match&& match)
{
    QList<Entry> removed;
    QList<Entry> kept;
    for (Entry& entry : m_files)
        (match(entry) ? removed : kept).append(std::move(entry));
    m_files = std::move(kept);
    for (const Entry& entry : std::as_const(removed))
        emit StoredFileChange(FileRemoved, entry.collectionKey, entry.personalKey);
}

void clsStoredFilesByt::DestroyAll()
{
    DestroyWhere([](const Entry&) { return true; });
}

void clsStoredFilesByt::DestroyCollectionKey(const QString& strCollectionKey)
{
    DestroyWhere([&](const Entry& entry) { return entry.collectionKey == strCollectionKey; });
}

void clsStoredFilesByt::DestroyPersonalKey(const QString& strPersonalKey)
{
    DestroyWhere([&](const Entry& entry) { return entry.personalKey == strPersonalKey; });
}

std::shared_ptr<clsSingleStoredFileByt> clsStoredFilesByt::WorkingObject() const
{
    const qsizetype index = IndexOf(m_collectionKey, m_personalKey);
    return index < 0 ? nullptr : m_files[index].file;
}

void clsStoredFilesByt::SetWorkingObject(std::shared_ptr<clsSingleStoredFileByt> objFile)
{
    const qsizetype index = IndexOf(m_collectionKey, m_personalKey);
    if (index < 0)
        return;
    Entry entry = m_files.takeAt(index);
    entry.file = std::move(objFile);
    m_files.append(std::move(entry));
}

QList<std::shared_ptr<clsSingleStoredFileByt>> clsStoredFilesByt::NewEnum() const
{
    QList<std::shared_ptr<clsSingleStoredFileByt>> files;
    for (const Entry& entry : m_files)
        files.append(entry.file);
    return files;
}
