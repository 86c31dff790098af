#pragma once
// Direct uploads: a stored file, or a file loaded into one, sent by the upload
// window without its lists. Results: 0 sent (or nothing to send), 1 the file
// was not found or could not be read, 2 cancelled, 4 not written.

#include <QByteArray>
#include <QString>

#include <cstdint>

class clsSingleStoredFileByt;
struct UploadWindowHost;

// Sends the stored file under the name shown; the file's result field and
// caption field are as they were afterwards.
int32_t SendStoredFileToUploadWindow(const UploadWindowHost& host, clsSingleStoredFileByt& file, const QString& name);

// Sends the first headerLength bytes of header followed by the file ("%app%"
// expanded; fileName receives the expanded name).
int32_t LoadFileIntoStoredFile(const UploadWindowHost& host, QString& fileName, const QString& name,
                               const QByteArray& header, int32_t headerLength);
