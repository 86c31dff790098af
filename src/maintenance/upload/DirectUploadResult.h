#pragma once
// What a direct upload's result means to the script command that asked for it.

#include <cstdint>

namespace DirectUploadResult {

// Results the upload window leaves in the stored file.
enum Code : int32_t { Sent = 0, FileNotFound = 1, Cancelled = 2, NotWritten = 4 };

// The script error of the result: "File not found" for a missing file, "The
// user canceled the operation" for a cancelled or unwritten transfer, else none.
int32_t ScriptError(int32_t result);

} // namespace DirectUploadResult
