#include "script/ByteSearch.h"

#include "script/ScriptErrors.h"

namespace script {

namespace {

// Only the bytes from start to end take part, so a match can neither begin
// before start nor reach past end; find gives its offset in that range.
template <typename Find>
SearchResult SearchWithin(QByteArrayView haystack, QByteArrayView needle, int32_t start, int32_t end, Find find)
{
    SearchResult result;
    if (needle.isEmpty() || haystack.isEmpty() || start > end)
        return result;
    if (end >= haystack.size()) {
        result.status = ErrSubscriptOutOfRange;
        return result;
    }
    const qsizetype found = find(haystack.sliced(start, end - start + 1), needle);
    if (found >= 0)
        result.position = int32_t(start + found + 1);
    return result;
}

} // namespace

SearchResult SearchForward(QByteArrayView haystack, QByteArrayView needle, int32_t start, int32_t end)
{
    return SearchWithin(haystack, needle, start, end,
                        [](QByteArrayView range, QByteArrayView what) { return range.indexOf(what); });
}

SearchResult SearchBackward(QByteArrayView haystack, QByteArrayView needle, int32_t start, int32_t end)
{
    return SearchWithin(haystack, needle, start, end,
                        [](QByteArrayView range, QByteArrayView what) { return range.lastIndexOf(what); });
}

} // namespace script
