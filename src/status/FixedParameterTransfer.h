#pragma once
// The fixed-table parameters to and from the printer and the batch files.

#include "FixedParameterState.h"
#include "ParameterBatchExport.h"

#include <QString>

class clsCommuncation;

namespace FixedParameterTransfer {

// Waited between the enquiry and its reply.
inline constexpr int32_t kRetrieveDelayMs = 250;

enum class Retrieved { Done, NotSent, ShortReply };
// Reads the listed parameters; a reply of another length changes nothing.
[[nodiscard]] Retrieved RetrieveAll(clsCommuncation& connection, FixedParameterState& state);

// Writes the parameter block; false when nothing was written.
[[nodiscard]] bool UploadAll(clsCommuncation& connection, const FixedParameterState& state);
// On a serial transmit port the connection takes the rate the Baud Rate byte
// stands for, and the port is opened again.
void FollowBaudRate(clsCommuncation& connection, const FixedParameterState& state);

// Writes "data.dat" and then the command file of the form beside it; the
// message that says why it could not, or none.
std::optional<QString> ExportBatch(const QString& batchFile, const QString& transmitPort,
                                   const FixedParameterState& state,
                                   ParameterBatchExport::Form form = ParameterBatchExport::Form::WindowsBatch);

} // namespace FixedParameterTransfer
