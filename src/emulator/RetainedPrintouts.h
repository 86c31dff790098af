#pragma once
// The emulator window's ring of retained printouts: the newest few, listed
// from the oldest to the newest, within a memory budget.

#include "clsPrintout.h"

#include <QStringList>

#include <deque>
#include <memory>

class RetainedPrintouts {
public:
    // Thousands of ordinary receipts, or the newest eight or so of the
    // longest pages the emulator holds at the default width: ninety-nine of
    // those would otherwise hold gigabytes.
    static constexpr qsizetype DefaultByteBudget = qsizetype(512) << 20;

    // Holds at least one printout, the newest, whatever its size; older ones
    // leave when the count or, together, their bytes would pass the bounds.
    explicit RetainedPrintouts(int32_t capacity = 1, qsizetype byteBudget = DefaultByteBudget);

    int32_t Capacity() const { return m_capacity; }
    // The newest printouts that fit stay, in their order.
    void Resize(int32_t capacity);
    // Files the printout as the newest; the oldest leave while the ring is full.
    void File(std::shared_ptr<clsPrintout> printout);

    int32_t Count() const { return int32_t(m_printouts.size()); }
    // The printout at a position of the list, or null.
    std::shared_ptr<clsPrintout> AtListIndex(int index) const;
    // The names as the list shows them, in list order.
    QStringList Names() const;

private:
    bool Full() const;

    int32_t m_capacity;
    qsizetype m_byteBudget;
    std::deque<std::shared_ptr<clsPrintout>> m_printouts;
};
