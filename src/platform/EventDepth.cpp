#include "EventDepth.h"

namespace platform {

namespace {

// Each thread delivers its own events.
thread_local int t_depth = 0;
thread_local EventDelivery* t_innermost = nullptr;

} // namespace

EventDelivery::EventDelivery(const QObject* receiver) : m_receiver(receiver), m_outer(t_innermost)
{
    t_innermost = this;
    ++t_depth;
}

EventDelivery::~EventDelivery()
{
    --t_depth;
    t_innermost = m_outer;
}

int EventDepth() { return t_depth; }

const QObject* EventReceiver() { return t_innermost ? t_innermost->m_receiver : nullptr; }

} // namespace platform
