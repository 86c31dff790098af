#pragma once
// The part of a text that changes have touched since a copy of it was taken:
// [From(), OldEnd()) of the copy reads [From(), NewEnd()) in the text now, and
// all around it is the same in both. A report that does not fit the text as
// the span knows it leaves the span unknown, for a whole comparison.

#include <cstdint>

class ChangedSpan {
public:
    // A span of nothing over a copy of this length.
    void Reset(int32_t length);
    // Removed characters from start on were replaced by added ones.
    void Add(int32_t start, int32_t removed, int32_t added);

    bool Known() const { return m_known; }
    bool Empty() const { return m_from < 0; }
    int32_t From() const { return m_from; }
    int32_t OldEnd() const { return m_oldEnd; }
    int32_t NewEnd() const { return m_newEnd; }
    // The text's length now, as the reports tell it.
    int64_t Length() const { return m_length; }

private:
    int64_t m_length = 0;
    int32_t m_from = -1;
    int32_t m_oldEnd = 0;
    int32_t m_newEnd = 0;
    bool m_known = true;
};
