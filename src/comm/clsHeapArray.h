#pragma once
// A growable byte buffer, filled at its end, whose used bytes are handed out as
// a view without copying.

#include <QByteArray>

#include <cstdint>
#include <optional>

// The view shares the buffer's bytes as copies of a QByteArray do: it keeps
// them alive, and a Place or Clear while it is out moves the buffer to a block
// of its own. A view given back late shows the bytes it was made with, never
// freed memory.
class clsHeapArray {
public:
    // Numbers of the errors raised with the source "clsHeapArray": allocation
    // and views, use before Init, sizes and growth.
    static constexpr int32_t ErrHeapUse = int32_t(0x80040045u);
    static constexpr int32_t ErrNotInitialized = int32_t(0x80040046u);
    static constexpr int32_t ErrHeapSize = int32_t(0x80040047u);

    // Both sizes at least 1024 bytes.
    void Init(int32_t lngStartingHeapSize, int32_t lngReAllocBlockSize);
    // Appends the first lngSize bytes of bytData; a negative lngSize takes the
    // whole array and is set to its length.
    void Place(const QByteArray& bytData, int32_t& lngSize);
    // Drops all data and goes back to a block of the starting size.
    void Clear();
    int32_t UsedLength() const { return int32_t(m_block.size()); }
    int32_t TotalLength() const { return m_totalLength; }
    // Copies up to lngSize bytes from lngStartPosition (0 = the first byte) and
    // sets lngSize to the number copied; nothing is read past the used bytes.
    void GetPiece(QByteArray& bytData, int32_t lngStartPosition, int32_t& lngSize) const;
    // A view of the used bytes; one at a time.
    QByteArray CreateReference();
    // Takes the view back and empties the caller's variable.
    void DestoryReference(QByteArray& bytArray);

private:
    void RequireInit() const;
    void TakeNewBlock(int32_t size);

    QByteArray m_block; // the used bytes, with room reserved for the total length
    int32_t m_totalLength = 0;
    int32_t m_startingSize = 0; // 0 until Init
    int32_t m_reAllocBlockSize = 0;
    std::optional<QByteArray> m_reference; // the view that is out
};
