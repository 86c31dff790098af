// Feeds stored-file records to their reader.
#include "FuzzSupport.h"
#include "core/RaisedError.h"
#include "documents/clsSingleStoredFileByt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceMessages();
    clsSingleStoredFileByt file;
    try {
        file.SetStorageArray(fuzz::Checked(data, size));
    } catch (const RaisedError&) {
        return 0;
    }
    file.UncompressedData();
    try {
        file.DataLength();
    } catch (const RaisedError&) {
    }
    // What was read is written back and read again unchanged.
    const QByteArray record = file.StorageArray();
    clsSingleStoredFileByt again;
    again.SetStorageArray(record);
    fuzz::Require(again.StorageArray() == record);
    return 0;
}
