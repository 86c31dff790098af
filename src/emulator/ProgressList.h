#pragma once
// The progress items of one page, the newest kept: a page that is never cut
// lets its oldest items go and counts them, so that its memory follows what
// the command list can show rather than the job's length.

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>

// One progress report of the emulator, as the window files and lists it.
struct clsProgressItem {
    QString Progress;
    QString Command;
    int32_t BufferStart = -1;
    int32_t BufferEnd = -1;
    int32_t BufferNumber = 0;
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    // The area has been moved to where its fixed page was printed.
    bool FixedPageUpdated = false;
};

class ProgressList {
public:
    // Far more items than a page of 16384 shown pixel lines reports; a few megabytes at most.
    static constexpr qsizetype DefaultCapacity = 20000;

    explicit ProgressList(qsizetype capacity = DefaultCapacity);

    // Keeps the item as the newest; the oldest leaves when the list is full.
    void append(std::shared_ptr<clsProgressItem> item);
    qsizetype size() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    // The kept items, oldest first.
    const std::shared_ptr<clsProgressItem>& operator[](qsizetype index) const { return m_items[size_t(index)]; }
    // The kept item at a position, or null.
    std::shared_ptr<clsProgressItem> value(qsizetype index) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    qsizetype Capacity() const { return m_capacity; }
    // Items let go from the front.
    qsizetype Dropped() const { return m_dropped; }
    // Every item ever appended, the dropped ones included.
    qsizetype Total() const { return m_dropped + size(); }

private:
    qsizetype m_capacity;
    qsizetype m_dropped = 0;
    std::deque<std::shared_ptr<clsProgressItem>> m_items;
};
