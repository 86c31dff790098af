#pragma once
// One stored file of a document, as the script interpreter's resource variables
// use it; the document subsystem's stored-file record implements it.

#include <QByteArray>
#include <QString>

#include <cstdint>

class clsSingleStoredFileByt {
public:
    // The held bytes are the compressed form of the data.
    static constexpr int32_t FormatCompressed = 1;
    // The held bytes are the data as they are.
    static constexpr int32_t FormatPlain = 0;

    virtual ~clsSingleStoredFileByt() = default;

    virtual QString Name() const = 0;
    virtual void SetName(const QString& name) = 0;
    virtual QString PersonalKey() const = 0;
    virtual int32_t CompressionFormat() const = 0;
    // Relabels the held bytes; they are not converted.
    virtual void SetCompressionFormat(int32_t format) = 0;
    // The plain data, decompressed when held compressed.
    virtual QByteArray UncompressedData() const = 0;
    // Stores the bytes as the held form, never compressing them.
    virtual void SetData(const QByteArray& data) = 0;
};
