#include "DeliveryLedger.h"

void DeliveryLedger::Handed(int32_t taken, int32_t length, int32_t blockLength)
{
    m_handed += taken;
    if (taken == length)
        m_blocks.push_back({m_handed, blockLength < 0 ? length : blockLength});
}

int64_t DeliveryLedger::Settle(qint64 unsent)
{
    const qint64 taken = m_handed - qBound<qint64>(0, unsent, m_handed);
    int64_t delivered = 0;
    while (!m_blocks.empty() && m_blocks.front().end <= taken) {
        delivered += m_blocks.front().length;
        m_blocks.pop_front();
    }
    return delivered;
}

void DeliveryLedger::Clear()
{
    m_blocks.clear();
    m_handed = 0;
}
