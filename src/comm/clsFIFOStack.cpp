#include "clsFIFOStack.h"

#include "core/RaisedError.h"

#include <utility>

void clsFIFOStack::Push(clsLogItem Data)
{
    if (State() == StateFull)
        throw RaisedError(RuntimeError::Overflow, QStringLiteral("clsFIFOStack"), QStringLiteral("Overflow"));
    m_items.push_back(std::move(Data));
}

std::optional<clsLogItem> clsFIFOStack::Pop()
{
    if (m_items.empty())
        return std::nullopt;
    clsLogItem oldest = std::move(m_items.front());
    m_items.pop_front();
    return oldest;
}

clsFIFOStack::StackState clsFIFOStack::State() const
{
    if (m_items.empty())
        return StateEmpty;
    return m_items.size() < size_t(size) ? StateHolding : StateFull;
}
