#pragma once
// A first-in first-out queue of values of any kind.

#include <QVariant>
#include <QVariantList>

#include <cstdint>

class clsQueue {
public:
    // The items, oldest first; the transfer speed meter sums them in place.
    QVariantList colValues;

    void Enqueue(const QVariant& value) { colValues.append(value); }
    // Both raise "Subscript out of range" on an empty queue.
    QVariant Dequeue();
    const QVariant& Peek() const;
    int32_t Count() const { return int32_t(colValues.size()); }
    void Clear() { colValues.clear(); }
};
