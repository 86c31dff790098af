#include "ConnectionOwnership.h"

#include "platform/EventDepth.h"

#include <algorithm>

namespace {

bool Within(const QObject* object, const QObject* window)
{
    for (; object; object = object->parent())
        if (object == window)
            return true;
    return false;
}

} // namespace

ConnectionOwnership::Claim::Claim(ConnectionOwnership& ownership, const QString& description, const QObject* window)
    : m_ownership(ownership),
      m_id(0),
      m_held(ownership.Refusal().isEmpty())
{
    if (m_held)
        m_id = ownership.Add(description, window);
}

ConnectionOwnership::Claim::~Claim()
{
    if (m_held)
        m_ownership.Remove(m_id);
}

ConnectionOwnership::OwnersTurn::OwnersTurn(ConnectionOwnership& ownership) : m_ownership(ownership), m_id(0)
{
    if (ownership.Owned())
        m_id = ownership.Add(ownership.m_claims.back().description, nullptr);
}

ConnectionOwnership::OwnersTurn::~OwnersTurn()
{
    if (m_id != 0)
        m_ownership.Remove(m_id);
}

QString ConnectionOwnership::Refusal() const
{
    if (m_claims.empty())
        return {};
    const Entry& owner = m_claims.back();
    const int depth = platform::EventDepth();
    if (depth == owner.depth)
        return {};
    // The work's window is modal over the work's wait: its events arrive one level deeper.
    if (owner.window && depth > owner.depth && Within(platform::EventReceiver(), owner.window))
        return {};
    return owner.description;
}

uint64_t ConnectionOwnership::Add(const QString& description, const QObject* window)
{
    m_claims.push_back({m_nextId, platform::EventDepth(), description, window});
    return m_nextId++;
}

void ConnectionOwnership::Remove(uint64_t id)
{
    std::erase_if(m_claims, [id](const Entry& entry) { return entry.id == id; });
}
