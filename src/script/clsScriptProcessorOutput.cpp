#include "script/clsScriptProcessor.h"

#include "accessory/clsPragmaData.h"
#include "comm/clsCommuncation.h"
#include "platform/CodePage1252.h"
#include "platform/DurableFile.h"
#include "script/ScriptErrors.h"

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

using namespace script;

namespace {

constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max();

// 1 for the bytes text between commands keeps, 0 for CR, LF and TAB.
constexpr auto kKeptBytes = [] {
    std::array<uint8_t, 256> table{};
    table.fill(1);
    table['\r'] = table['\n'] = table['\t'] = 0;
    return table;
}();

// Whether any of the eight bytes at bytes is below 14, as CR, LF and TAB are:
// text is checked a word at a time.
bool HasLowByte(const char* bytes)
{
    constexpr uint64_t kOnes = 0x0101010101010101;
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return ((word - 14 * kOnes) & ~word & 0x80 * kOnes) != 0;
}

} // namespace

bool clsScriptProcessor::Purge(int32_t& Status)
{
    if (Status != 0)
        return false;
    if (m_pending == 0)
        return true;
    const QByteArrayView block(m_buffer.constData(), m_pending);
    // Bytes that could not be delivered are dropped with the rest.
    m_pending = 0;
    Status = Deliver(block);
    // A cancel, also one made while a delivery failed, is reported as such:
    // the host may have asked for it since the last command's check.
    DoIdle();
    if (m_cancel)
        Status = CancelStatus();
    return Status == 0;
}

int32_t clsScriptProcessor::Deliver(QByteArrayView block)
{
    const auto length = int32_t(block.size());
    int32_t status = 0;
    switch (m_outputOption) {
    case OutputPort:
        if (!m_connection) {
            status = ErrDeviceIO;
            break;
        }
        if (m_connection->BytesWritten > kMaxCount - length)
            m_connection->BytesWritten = 0;
        // The connection gives up on a port fault as on its user's answer; a
        // cancel of the run itself is the host's, and the run loop reports it.
        if (m_connection->WriteDataByt(block.toByteArray(), length, false, false) != 0)
            status = ErrDeviceIO;
        break;
    case OutputEventText:
        emit DataOutStr(platform::FromCp1252(block.toByteArray()), m_cancel);
        break;
    case OutputEventBytes:
        emit DataOutByt(block.toByteArray(), m_cancel);
        break;
    case OutputMemory:
        if (m_memoryOutput.size() + length >= MaxBlockLength) {
            status = ErrMemoryAllocation;
            break;
        }
        // Doubled when full, up to the limit, so that a run of small blocks
        // moves its bytes a bounded number of times.
        if (m_memoryOutput.capacity() - m_memoryOutput.size() < length)
            m_memoryOutput.reserve(std::max<qsizetype>(
                std::min<qsizetype>(2 * m_memoryOutput.capacity(), MaxBlockLength), m_memoryOutput.size() + length));
        m_memoryOutput.append(block);
        CountBytesWritten(length);
        break;
    case OutputFile:
        if (m_outputFile == nullptr || m_outputFile->write(block.data(), length) != length) {
            status = m_outputFile && m_outputFile->Error() == ENOSPC ? ErrDiskFull : ErrDeviceIO;
            break;
        }
        CountBytesWritten(length);
        break;
    case OutputTarget:
        status = AppendToTarget(block);
        break;
    case OutputPragma:
        // A locked key takes nothing.
        if (m_runPragma)
            m_runPragma->AppendPragmaData(m_pragmaKey, block, length);
        break;
    }
    if (status != 0)
        SetError(m_readPosition, 1);
    return status;
}

void clsScriptProcessor::CountBytesWritten(int32_t count)
{
    if (m_connection)
        m_connection->BytesWritten =
            m_connection->BytesWritten > kMaxCount - count ? count : m_connection->BytesWritten + count;
}

bool clsScriptProcessor::BuffCheck(int32_t Length, int32_t& Status)
{
    if (m_pending + qint64(Length) >= m_bufferSize)
        Purge(Status);
    return Status == 0 && Length <= m_bufferSize;
}

bool clsScriptProcessor::Commit(QByteArrayView bytes, int32_t& Status) { return Append(bytes, Status, true); }

bool clsScriptProcessor::DirectCommit(int32_t From, int32_t To, int32_t& Status, bool KeepLineEnds)
{
    BuffCheck(To - From + 1, Status);
    return Status == 0 && Append(QByteArrayView(m_script).sliced(From, To - From + 1), Status, KeepLineEnds);
}

// Fills the buffer, flushing it whenever it is full and more is to come; the
// bytes of a failed flush and all after them are dropped.
bool clsScriptProcessor::Append(QByteArrayView bytes, int32_t& Status, bool KeepLineEnds)
{
    const char* from = bytes.data();
    const char* const end = from + bytes.size();
    char* const buffer = m_buffer.data();
    while (Status == 0 && from != end) {
        if (m_pending == m_bufferSize) {
            Purge(Status);
            continue;
        }
        const auto room = std::min<qsizetype>(m_bufferSize - m_pending, end - from);
        if (KeepLineEnds) {
            std::memcpy(buffer + m_pending, from, size_t(room));
            m_pending += int32_t(room);
            from += room;
        } else {
            char* out = buffer + m_pending;
            for (const char* const stop = from + room; from != stop;) {
                if (stop - from >= 8 && !HasLowByte(from)) {
                    std::memcpy(out, from, 8);
                    out += 8;
                    from += 8;
                    continue;
                }
                *out = *from;
                out += kKeptBytes[uint8_t(*from)];
                ++from;
            }
            m_pending = int32_t(out - buffer);
        }
    }
    return Status == 0;
}
