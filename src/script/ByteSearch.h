#pragma once
// Where one byte sequence occurs in another, searched forward or backward
// between two offsets.

#include <QByteArrayView>

#include <cstdint>

namespace script {

struct SearchResult {
    int32_t position = 0; // 1-based start of the match; 0 when there is none
    int32_t status = 0;   // 0, or ErrSubscriptOutOfRange when end lies past the haystack
};

// The first match that starts at or after start and ends at or before end
// (0-based offsets, both inclusive).
SearchResult SearchForward(QByteArrayView haystack, QByteArrayView needle, int32_t start, int32_t end);
// The last match that starts at or after start and ends at or before end.
SearchResult SearchBackward(QByteArrayView haystack, QByteArrayView needle, int32_t start, int32_t end);

} // namespace script
