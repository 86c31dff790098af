#pragma once
// The emulated printer's text buffer: text bytes, in-line control bytes and
// two-byte attribute records that hold only what changed.

#include <QList>

#include <algorithm>
#include <array>
#include <cstdint>

// The nine text attributes, in the order of their fields.
struct EmuAttributes {
    enum Field { Bold, Italic, Underline, WidthMinus1, HeightMinus1, Reverse, Alignment, FontSlot, Flag, FieldCount };
    std::array<uint8_t, FieldCount> Fields{};

    uint8_t& operator[](Field f) { return Fields[f]; }
    uint8_t operator[](Field f) const { return Fields[f]; }
    bool operator==(const EmuAttributes&) const = default;
};

class EmuTextBuffer {
public:
    static constexpr int32_t Capacity = 385;
    // Reaching this length renders the buffer; the room behind it takes the
    // records one commit can add in front of its byte.
    static constexpr int32_t FullLength = 379;
    // The most bytes one CommitAttributes adds.
    static constexpr int32_t MaxRecordBytes = 6;

    static constexpr uint8_t MarkerType1 = 0x11;
    static constexpr uint8_t MarkerType2 = 0x12;
    static constexpr uint8_t MarkerLogo = 0x13;
    static constexpr uint8_t MarkerType4 = 0x14;

    // A record written by CommitAttributes: its type (1, 2 or 4) and the buffer
    // length after it.
    struct WrittenRecord {
        int Type;
        int32_t LengthAfter;
    };

    EmuAttributes Current;
    EmuAttributes Recorded;
    EmuAttributes LineStart;

    int32_t Length() const { return m_length; }
    bool HasRoomFor(int32_t bytes) const { return m_length + bytes <= Capacity; }
    uint8_t At(int32_t index) const { return m_bytes[size_t(index)]; }
    // Overwrites a byte already in the buffer (the renderer drops bytes it cannot print).
    void Set(int32_t index, uint8_t value) { m_bytes[size_t(index)] = value; }

    // Appends one byte; raises a runtime error instead of writing past the capacity.
    void Put(uint8_t value);
    // Writes a line feed just past the last byte without counting it, to close a full buffer.
    void PutClosingLineFeed();
    // Empties the buffer; attributes and staged bytes stay.
    void Empty() { m_length = 0; }
    // Drops the bytes from `length` on.
    void Truncate(int32_t length) { m_length = std::clamp(length, 0, m_length); }
    // Everything back to zero: bytes, attribute sets and staged record bytes.
    void Reset();

    // Writes the records of the types whose fields changed, and of the forced
    // types (bit 0: type 1, bit 1: type 2, bit 3: type 4), in the order 1, 2, 4.
    QList<WrittenRecord> CommitAttributes(uint8_t force);
    uint8_t Staged(int type) const { return m_staged[size_t(type)]; }

    static void ApplyAttributeRecord(EmuAttributes& attributes, uint8_t marker, uint8_t data);

private:
    std::array<uint8_t, Capacity + 1> m_bytes{};
    int32_t m_length = 0;
    std::array<uint8_t, 5> m_staged{}; // indices 1..4: the data byte of each record type
};
