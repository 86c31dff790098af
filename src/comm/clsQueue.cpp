#include "clsQueue.h"

#include "core/clsRuntimeError.h"

QVariant clsQueue::Dequeue()
{
    const QVariant head = Peek();
    colValues.removeFirst();
    return head;
}

const QVariant& clsQueue::Peek() const
{
    if (colValues.isEmpty())
        throw clsRuntimeError(RuntimeError::SubscriptOutOfRange, QStringLiteral("clsQueue"),
                              QStringLiteral("Subscript out of range"));
    return colValues.first();
}
