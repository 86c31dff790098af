#include "ProgressList.h"

#include <algorithm>

ProgressList::ProgressList(qsizetype capacity) : m_capacity(std::max<qsizetype>(capacity, 1)) {}

void ProgressList::append(std::shared_ptr<clsProgressItem> item)
{
    m_items.push_back(std::move(item));
    if (size() > m_capacity) {
        m_items.pop_front();
        ++m_dropped;
    }
}

std::shared_ptr<clsProgressItem> ProgressList::value(qsizetype index) const
{
    return index >= 0 && index < size() ? m_items[size_t(index)] : nullptr;
}
