#include "clsTransferSpeed.h"

#include "core/RaisedError.h"

#include <chrono>
#include <utility>

clsTransferSpeed::clsTransferSpeed(Clock clock) : m_clock(std::move(clock)) {}

int64_t clsTransferSpeed::SteadyClock()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void clsTransferSpeed::Clear()
{
    m_times.Clear();
    m_sizes.Clear();
}

double clsTransferSpeed::CalculateCurrentRate()
{
    const int64_t now = m_clock();
    double sum = 0;
    for (const QVariant& size : std::as_const(m_sizes.colValues))
        sum += size.toDouble();
    const int64_t elapsed = now - m_times.Peek().toLongLong();
    if (elapsed == 0)
        throw RaisedError(RuntimeError::DivisionByZero, QStringLiteral("clsTransferSpeed"),
                          QStringLiteral("Division by zero"));
    m_lastRate = sum / 1024 / (double(elapsed) / 1e9);
    return m_lastRate;
}

void clsTransferSpeed::DataIn(double dblSize)
{
    m_times.Enqueue(QVariant::fromValue<qlonglong>(m_clock()));
    m_sizes.Enqueue(dblSize);
    while (m_times.Count() > m_queueSize) {
        m_times.Dequeue();
        m_sizes.Dequeue();
    }
}
