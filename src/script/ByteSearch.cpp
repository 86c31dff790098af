#include "script/ByteSearch.h"

#include "script/ScriptErrors.h"

namespace script {

namespace {

// The checks both directions share; true when a search is to be made.
bool SearchPossible(QByteArrayView haystack, QByteArrayView needle, int32_t start, int32_t end, SearchResult& result)
{
    if (needle.isEmpty() || haystack.isEmpty() || start > end)
        return false;
    if (end >= haystack.size()) {
        result.status = ErrSubscriptOutOfRange;
        return false;
    }
    return true;
}

} // namespace

SearchResult SearchForward(QByteArrayView haystack, QByteArrayView needle, int32_t start, int32_t end)
{
    SearchResult result;
    if (!SearchPossible(haystack, needle, start, end, result))
        return result;
    // Only the bytes from start to end take part, so a match can neither
    // begin before start nor reach past end.
    const QByteArrayView range = haystack.sliced(start, end - start + 1);
    const qsizetype found = range.indexOf(needle);
    if (found >= 0)
        result.position = int32_t(start + found + 1);
    return result;
}

SearchResult SearchBackward(QByteArrayView haystack, QByteArrayView needle, int32_t start, int32_t end)
{
    SearchResult result;
    if (!SearchPossible(haystack, needle, start, end, result))
        return result;
    const QByteArrayView range = haystack.sliced(start, end - start + 1);
    const qsizetype found = range.lastIndexOf(needle);
    if (found >= 0)
        result.position = int32_t(start + found + 1);
    return result;
}

} // namespace script
