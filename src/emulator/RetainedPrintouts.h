#pragma once
// The emulator window's ring of retained printouts: the newest few, listed
// from the oldest to the newest.

#include "clsPrintout.h"

#include <QStringList>

#include <deque>
#include <memory>

class RetainedPrintouts {
public:
    // Holds at least one printout.
    explicit RetainedPrintouts(int32_t capacity = 1);

    int32_t Capacity() const { return m_capacity; }
    // The newest printouts that fit stay, in their order.
    void Resize(int32_t capacity);
    // Files the printout as the newest; the oldest leaves when the ring is full.
    void File(std::shared_ptr<clsPrintout> printout);

    int32_t Count() const { return int32_t(m_printouts.size()); }
    // The printout at a position of the list, or null.
    std::shared_ptr<clsPrintout> AtListIndex(int index) const;
    // The names, in list order.
    QStringList Names() const;

private:
    int32_t m_capacity;
    std::deque<std::shared_ptr<clsPrintout>> m_printouts;
};
