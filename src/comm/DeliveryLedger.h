#pragma once
// The blocks handed to a connection that tells only later how much its peer
// took: a block counts as delivered once every one of its bytes was taken.

#include <QtGlobal>

#include <cstdint>
#include <deque>

class DeliveryLedger {
public:
    // The connection took that many bytes of the length bytes left of a
    // block, after all those before it; only a block taken whole can count.
    // A block handed over in parts gives its whole length with its last part.
    void Handed(int32_t taken, int32_t length, int32_t blockLength = -1);
    // The peer has taken all but the last unsent bytes handed over: answers
    // the lengths of the blocks now delivered whole, and forgets them.
    int64_t Settle(qint64 unsent);
    // Forgets every block not delivered whole; the next block starts a new count.
    void Clear();
    bool Empty() const { return m_blocks.empty(); }

private:
    struct Block {
        qint64 end;
        int32_t length;
    };
    qint64 m_handed = 0;
    std::deque<Block> m_blocks;
};
