#include "script/clsScriptProcessor.h"

#include "script/ScriptErrors.h"

#include <cstring>

using namespace script;

int32_t clsScriptProcessor::EmitRepeated(uint8_t byte, int32_t count, ParsedCommand& record, int32_t& Status)
{
    if (record.Value.Mode == 1) {
        if (count > MaxBlockLength) {
            MarkCommand(record);
            return Status = ErrMemoryAllocation;
        }
        record.Value.Data = QByteArray(count, char(byte));
        record.Status = StatusValueProduced;
        return Status;
    }
    CommitRepeated(byte, count, Status);
    return Status;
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
