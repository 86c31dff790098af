#include "DirectUpload.h"
#include "maintenance/upload/UploadKinds.h"

#include "frmUploadFile.h"

#include "core/FileFunctions.h"
#include "documents/clsSingleStoredFileByt.h"

#include <algorithm>

int32_t SendStoredFileToUploadWindow(const UploadWindowHost& host, clsSingleStoredFileByt& file, const QString& name)
{
    const int32_t keptResult = file.GeneralLongValue();
    const QString keptCaption = file.GeneralByteArrayAsString();
    file.SetGeneralByteArrayAsString(name);
    int32_t result = keptResult;
    {
        frmUploadFile window(host, host.mainWindow);
        window.objDataModeObject = &file;
        window.Form_Activate();
        result = file.GeneralLongValue();
        window.objDataModeObject = nullptr;
    }
    file.SetGeneralLongValue(keptResult);
    file.SetGeneralByteArrayAsString(keptCaption);
    return result;
}

int32_t LoadFileIntoStoredFile(const UploadWindowHost& host, QString& fileName, const QString& name,
                               const QByteArray& header, int32_t headerLength)
{
    constexpr int32_t kNotFound = 1;
    constexpr int32_t kCancelled = 2;
    fileName = mdlFileFunctions::ExpandAppPath(fileName);
    if (!mdlFileFunctions::FileExists(fileName))
        return kNotFound;
    int32_t size = -1;
    const QByteArray bytes = mdlFileFunctions::LoadFileWithProgress(fileName, kLargestUploadFileBytes, size, true,
                                                                    mdlFileFunctions::kLoadBlockSize);
    // A load that failed (the user has been told) or was cancelled must not be
    // reported as an upload of nothing.
    if (size < 0)
        return kNotFound;
    if (bytes.size() != size)
        return kCancelled;
    clsSingleStoredFileByt file;
    file.SetOriginalFileName(fileName);
    file.SetCompressionFormat(clsSingleStoredFileByt::FormatPlain);
    file.SetUncompressedData(header.left(std::clamp(headerLength, 0, int32_t(header.size()))) + bytes);
    return SendStoredFileToUploadWindow(host, file, name);
}
