#include "script/clsScriptProcessor.h"

#include "script/ScriptErrors.h"

#include <cstring>

using namespace script;

namespace {

constexpr double kMaxPosition = 2147483647.0;

} // namespace

int32_t clsScriptProcessor::ExecString(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 3, record, status))
        return status;
    const auto count = int32_t(XCMD_GetDoubleFromMany(record.Elements[1], status, 0, kMaxPosition));
    if (status != 0)
        return status;
    const ScriptElement& source = record.Elements[2];
    uint8_t byte = 0;
    if (source.Kind == ElementKind::DecimalConstant) {
        byte = uint8_t(DecimalParmInRange(source, status, 0, 255));
    } else if (source.Kind == ElementKind::HexConstant) {
        byte = uint8_t(HexParmInRange(source, status, 0, 255));
    } else {
        int32_t length = 0;
        const QByteArray value = XCMD_GetByteArrayFromMany(source, status, 0, length);
        byte = value.isEmpty() ? 0 : uint8_t(value[0]);
    }
    if (status != 0)
        return status;
    if (record.Value.Mode == 1) {
        if (count > MaxBlockLength) {
            MarkCommand(record);
            return ErrMemoryAllocation;
        }
        record.Value.Data = QByteArray(count, char(byte));
        record.Status = StatusValueProduced;
        return 0;
    }
    CommitRepeated(byte, count, status);
    return status;
}

// A long run goes out in whole buffers and never needs memory of its length.
bool clsScriptProcessor::CommitRepeated(uint8_t byte, int32_t count, int32_t& Status)
{
    if (count <= m_bufferSize) {
        BuffCheck(count, Status);
    } else {
        Purge(Status);
        for (int32_t full = count / m_bufferSize; Status == 0 && full > 0; --full) {
            std::memset(m_buffer.data(), byte, size_t(m_bufferSize));
            m_pending = m_bufferSize;
            Purge(Status);
        }
        count %= m_bufferSize;
    }
    if (Status != 0)
        return false;
    std::memset(m_buffer.data() + m_pending, byte, size_t(count));
    m_pending += count;
    return true;
}
