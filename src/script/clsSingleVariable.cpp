#include "script/clsSingleVariable.h"

#include <atomic>

namespace {

// 1 to 0x7FFFFFFF, then round again: a handle is only valid until the data
// next changes, so reuse after two billion buffers is harmless.
int32_t NextDataHandle()
{
    static std::atomic<uint32_t> counter{0};
    return int32_t(counter.fetch_add(1) % 0x7FFFFFFFu + 1);
}

} // namespace

void clsSingleVariable::SetData(const QByteArray& data)
{
    if (data.isEmpty()) {
        ClearData();
        return;
    }
    m_data = data;
    m_dataHandle = NextDataHandle();
}

void clsSingleVariable::ClearData()
{
    m_data.clear();
    m_dataHandle = 0;
}
