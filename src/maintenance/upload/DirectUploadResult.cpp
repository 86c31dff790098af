#include "maintenance/upload/DirectUploadResult.h"

#include "script/ScriptErrors.h"

namespace DirectUploadResult {

int32_t ScriptError(int32_t result)
{
    switch (result) {
    case FileNotFound:
        return script::ErrFileNotFound;
    case Cancelled:
    case NotWritten:
        return script::ErrCanceled;
    default:
        return script::ScriptSuccess;
    }
}

} // namespace DirectUploadResult
