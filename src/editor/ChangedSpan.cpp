#include "editor/ChangedSpan.h"

#include <algorithm>

void ChangedSpan::Reset(int32_t length)
{
    m_length = length;
    m_from = -1;
    m_oldEnd = m_newEnd = 0;
    m_known = true;
}

void ChangedSpan::Add(int32_t start, int32_t removed, int32_t added)
{
    if (!m_known)
        return;
    if (start < 0 || removed < 0 || added < 0 || int64_t(start) + removed > m_length ||
        m_length - removed + added > INT32_MAX) {
        m_known = false;
        return;
    }
    m_length += int64_t(added) - removed;
    if (Empty()) {
        m_from = start;
        m_oldEnd = start + removed;
        m_newEnd = start + added;
        return;
    }
    // In the text before this change, the span and the change together end
    // here; what follows is where it was in the copy, moved by the span's growth.
    const int32_t end = std::max(m_newEnd, start + removed);
    m_oldEnd = end - (m_newEnd - m_oldEnd);
    m_newEnd = end - removed + added;
    m_from = std::min(m_from, start);
}
