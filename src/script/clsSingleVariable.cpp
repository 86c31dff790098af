#include "script/clsSingleVariable.h"

#include <atomic>

namespace {

// 0x40000000 to 0x7FFFFFFF, then round again: a handle is only valid until
// the data next changes, so reuse after a billion buffers is harmless. A
// library call hands the buffer of a handle it is given to the function, so
// handles stay clear of the small numbers scripts pass as plain values.
int32_t NextDataHandle()
{
    constexpr uint32_t kFirst = 0x40000000u;
    static std::atomic<uint32_t> counter{0};
    return int32_t(kFirst + counter.fetch_add(1) % kFirst);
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
