#include "RunProgressFeed.h"

namespace RunProgress {

QByteArray Feed::Take(Clock::time_point now, qint64 waitingBytes)
{
    const std::optional<Clock::time_point> due = Due();
    if (waitingBytes > 0 || !due || now < *due)
        return {};
    QByteArray lines = Encode(m_sent, m_latest);
    m_sent = m_latest;
    m_sentAt = now;
    return lines;
}

std::optional<Feed::Clock::time_point> Feed::Due() const
{
    if (m_sent == m_latest)
        return std::nullopt;
    return m_sentAt ? *m_sentAt + m_interval : Clock::time_point::min();
}

} // namespace RunProgress
