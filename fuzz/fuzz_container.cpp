// Feeds container images to their reader.
#include "FuzzSupport.h"
#include "core/RaisedError.h"
#include "documents/clsStoredFilesByt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceMessages();
    clsStoredFilesByt files;
    try {
        files.SetCompleteDataString(fuzz::Checked(data, size));
    } catch (const RaisedError&) {
        return 0;
    }
    // The loaded files make an image that loads back to the same image.
    const QByteArray image = files.GetCompleteDataByteArray();
    clsStoredFilesByt again;
    again.SetCompleteDataString(image);
    fuzz::Require(again.GetCompleteDataByteArray() == image);
    for (const auto& file : files.NewEnum())
        file->UncompressedData();
    return 0;
}
