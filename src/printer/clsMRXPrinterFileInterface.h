#pragma once
// The kiosk printer's file interface, as the upload window uses it: the
// printer's file directory and the download of one listed file. The reader of
// printer memory (MRXPrinterMemory) implements it.

#include "printer/PrinterDirectoryListing.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class clsCommuncation;
class clsSingleStoredFileByt;
class clsStoredFilesByt;

class clsMRXPrinterFileInterface : public QObject {
    Q_OBJECT
public:
    // Results of GetFile besides the reader's failures.
    enum GetFileResult : int32_t { FileRead = 0, ChecksumFailed = 4 };
    static inline const QString kUnreadable = PrinterDirectoryListing::kUnreadable;

    using QObject::QObject;

    // The connection of every read; not owned.
    virtual void setCommuncationsObject(clsCommuncation* connection) = 0;
    // One record per printer file; null, with the reason in strNothingMessage,
    // when the directory could not be read or holds no file.
    virtual std::unique_ptr<clsStoredFilesByt> GetPrinterDirectory(QString& strNothingMessage) = 0;
    // Reads a listed file's bytes into its data; 0 or 4 leave the bytes read.
    virtual int32_t GetFile(clsSingleStoredFileByt& objFile) = 0;

signals:
    // While a file is read; a listener that sets bolCancel stops the read.
    void UploadProgress(int32_t lngProgress, int32_t lngTotal, bool bolReset, bool& bolCancel);
};
