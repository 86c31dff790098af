#pragma once
// The ends of the blocks of one script text, each found once: the walk that
// finds a block's end records the ends of the blocks nested in it too.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class BlockEnds {
public:
    // The block kinds, each with its own opening and closing words.
    enum Kind : int32_t { If = 0, Loop = 1, PrinterLoop = 2 };

    struct End {
        // The end command's opening bracket, and the byte behind its closing one.
        int32_t start = 0;
        int32_t behind = 0;
        // An IF block's ELSEIF commands and the byte behind its first ELSE, in
        // script order; whatever follows that ELSE belongs to its branch.
        std::vector<int32_t> elseAddresses;
    };

    // The end of the block of Kind whose body starts at From; null until found.
    const End* Find(Kind kind, int32_t from) const
    {
        const auto found = m_ends.find(Key(kind, from));
        return found == m_ends.end() ? nullptr : &found->second;
    }
    void Store(Kind kind, int32_t from, End end) { m_ends.insert_or_assign(Key(kind, from), std::move(end)); }
    void Clear() { m_ends.clear(); }

private:
    static uint64_t Key(Kind kind, int32_t from) { return uint64_t(uint32_t(kind)) << 32 | uint32_t(from); }

    std::unordered_map<uint64_t, End> m_ends;
};
