#pragma once
// One stored file: named binary data with descriptive fields, kept plain or in
// the compressed form, that turns itself into a self-checking record and back.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class clsSingleStoredFileByt {
public:
    // The held bytes are the compressed form of the data.
    static constexpr int32_t FormatCompressed = 1;
    // The held bytes are the data as they are.
    static constexpr int32_t FormatPlain = 0;

    // Keys by which the container finds the file; never part of the record.
    QString CollectionKey() const { return m_collectionKey; }
    void SetCollectionKey(const QString& key) { m_collectionKey = key; }
    QString PersonalKey() const { return m_personalKey; }
    void SetPersonalKey(const QString& key) { m_personalKey = key; }

    bool HasData() const { return m_hasData; }
    bool IsDefined() const { return m_isDefined; }
    void SetIsDefined(bool value) { m_isDefined = value; }

    // Texts are held as code page 1252 bytes; empty text clears them.
    QString Name() const;
    void SetName(const QString& name);
    QString Description() const;
    void SetDescription(const QString& text);
    QString OriginalFileName() const;
    void SetOriginalFileName(const QString& text);
    QString FileType() const;
    void SetFileType(const QString& text);
    QString GeneralByteArrayAsString() const;
    void SetGeneralByteArrayAsString(const QString& text);

    int32_t CompressionFormat() const { return m_compressionFormat; }
    // Relabels the held bytes; they are not converted.
    void SetCompressionFormat(int32_t format);

    QByteArray GeneralByteArray() const { return m_generalByteArray; }
    void SetGeneralByteArray(const QByteArray& bytes) { m_generalByteArray = bytes; }
    int32_t GeneralLongValue() const { return m_generalLongValue; }
    void SetGeneralLongValue(int32_t value) { m_generalLongValue = value; }

    // A scratch buffer for the owner; an empty array changes nothing either way.
    void GetTempBytes(QByteArray& bytes) const;
    void SetTempBytes(const QByteArray& bytes);

    // The data as held (the compressed form when CompressionFormat is 1).
    QByteArray GetData() const { return m_data; }
    // Stores the bytes as the held form, never compressing them; empty clears.
    void SetData(const QByteArray& data);
    void ClearData();
    int32_t CompressedLength() const { return int32_t(m_data.size()); }
    // The plain length; for compressed data the length the form declares.
    int32_t DataLength() const;
    // Compresses the bytes when CompressionFormat is 1 (keeping them as the
    // plain copy), else holds them as they are. When compression fails the
    // bytes are held plain and CompressionFormat becomes 0, so nothing is lost.
    void SetUncompressedData(const QByteArray& data);
    // The plain data, decompressed once and then cached; empty when the held
    // form cannot be decompressed.
    QByteArray UncompressedData() const;
    // The same without the compressor's message: nothing when the held form
    // cannot be decompressed, for a caller that tells the user itself.
    std::optional<QByteArray> QuietUncompressedData() const;

    // The record: size, fields and CRC-32, as StorageArray writes it.
    int32_t SizeOfStorageArray() const;
    QByteArray StorageArray() const;
    // Loads a record. A damaged one raises RaisedError 0x80040010 and
    // leaves the object unchanged.
    void SetStorageArray(const QByteArray& record);

private:
    std::optional<QByteArray> Unpacked(bool tellUser) const;
    void DropPlainCopy() const;

    QString m_collectionKey;
    QString m_personalKey;
    bool m_isDefined = false;
    QByteArray m_name;
    QByteArray m_description;
    QByteArray m_originalFileName;
    QByteArray m_fileType;
    int32_t m_compressionFormat = FormatPlain;
    QByteArray m_generalByteArray;
    int32_t m_generalLongValue = 0;
    QByteArray m_data;
    bool m_hasData = false;
    QByteArray m_tempBytes;
    mutable QByteArray m_plainCopy;
    mutable bool m_plainCopyValid = false;
};
