#include "clsQueue.h"

#include "core/RaisedError.h"

QVariant clsQueue::Dequeue()
{
    const QVariant head = Peek();
    colValues.removeFirst();
    return head;
}

const QVariant& clsQueue::Peek() const
{
    if (colValues.isEmpty())
        throw RaisedError(RuntimeError::SubscriptOutOfRange, QStringLiteral("clsQueue"),
                          QStringLiteral("Subscript out of range"));
    return colValues.first();
}
