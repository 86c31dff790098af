#include "EmuTextBuffer.h"

#include "core/RaisedError.h"

namespace {

using F = EmuAttributes::Field;

// Where each field travels: record type, lowest bit and number of bits. A
// one-bit field writes 1 only when the field is exactly 1.
struct FieldPlace {
    F Field;
    int Type;
    int Shift;
    int Bits;
};

// In the order in which the fields are compared.
constexpr std::array<FieldPlace, EmuAttributes::FieldCount> kPlaces = {{
    {F::FontSlot, 1, 0, 3},
    {F::Flag, 1, 3, 1},
    {F::HeightMinus1, 2, 0, 4},
    {F::WidthMinus1, 2, 4, 3},
    {F::Alignment, 4, 1, 2},
    {F::Underline, 1, 5, 3},
    {F::Reverse, 1, 4, 1},
    {F::Bold, 2, 7, 1},
    {F::Italic, 4, 0, 1},
}};

constexpr uint8_t kAlignmentBits = 0x06;

uint8_t FieldBits(const FieldPlace& place, uint8_t value)
{
    if (place.Bits == 1)
        return value == 1 ? 1 : 0;
    return static_cast<uint8_t>(value & ((1 << place.Bits) - 1));
}

} // namespace

void EmuTextBuffer::Put(uint8_t value)
{
    if (m_length >= Capacity)
        throw RaisedError(RuntimeError::SubscriptOutOfRange, QStringLiteral("clsEmulator"),
                          QStringLiteral("The text buffer is full."));
    m_bytes[size_t(m_length++)] = value;
}

void EmuTextBuffer::PutClosingLineFeed() { m_bytes[size_t(m_length)] = 0x0A; }

void EmuTextBuffer::Reset()
{
    m_length = 0;
    Current = Recorded = LineStart = EmuAttributes{};
    m_staged.fill(0);
}

QList<EmuTextBuffer::WrittenRecord> EmuTextBuffer::CommitAttributes(uint8_t force)
{
    std::array<bool, 5> changed{};
    bool alignmentChanged = false;
    for (const FieldPlace& place : kPlaces) {
        const uint8_t value = Current[place.Field];
        if (value == Recorded[place.Field])
            continue;
        const uint8_t mask = static_cast<uint8_t>(((1 << place.Bits) - 1) << place.Shift);
        uint8_t& staged = m_staged[size_t(place.Type)];
        staged = static_cast<uint8_t>((staged & ~mask) | (FieldBits(place, value) << place.Shift));
        Recorded[place.Field] = value;
        changed[size_t(place.Type)] = true;
        alignmentChanged = alignmentChanged || place.Field == F::Alignment;
    }
    const std::array<std::pair<int, uint8_t>, 3> order = {{{1, 0x01}, {2, 0x02}, {4, 0x08}}};
    const std::array<uint8_t, 5> markers = {0, MarkerType1, MarkerType2, 0, MarkerType4};
    QList<WrittenRecord> written;
    for (const auto& [type, forceBit] : order) {
        if (!changed[size_t(type)] && (force & forceBit) == 0)
            continue;
        if (!HasRoomFor(2))
            throw RaisedError(RuntimeError::SubscriptOutOfRange, QStringLiteral("clsEmulator"),
                              QStringLiteral("The text buffer is full."));
        Put(markers[size_t(type)]);
        Put(m_staged[size_t(type)]);
        written.append({type, m_length});
    }
    if (alignmentChanged)
        m_staged[4] &= static_cast<uint8_t>(~kAlignmentBits);
    return written;
}

void EmuTextBuffer::ApplyAttributeRecord(EmuAttributes& attributes, uint8_t marker, uint8_t data)
{
    switch (marker) {
    case MarkerType1:
        attributes[F::Flag] = (data >> 3) & 1;
        attributes[F::Reverse] = (data >> 4) & 1;
        attributes[F::Underline] = static_cast<uint8_t>(data >> 5);
        attributes[F::FontSlot] = data & 7;
        break;
    case MarkerType2:
        attributes[F::Bold] = (data >> 7) & 1;
        attributes[F::HeightMinus1] = data & 15;
        attributes[F::WidthMinus1] = (data >> 4) & 7;
        break;
    case MarkerType4:
        attributes[F::Italic] = data & 1;
        attributes[F::Alignment] = (data >> 1) & 3;
        break;
    default:
        break;
    }
}
