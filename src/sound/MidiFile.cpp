#include "sound/MidiFile.h"

#include <algorithm>

namespace sound {
namespace {

// Longer tunes than this (in the file's ticks) are taken as damaged: no tick
// count of a real tune comes near it, and the products stay far from overflow.
constexpr int64_t kMaxFileTick = int64_t(1) << 32;
constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kSysExContinued = 0xF7;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;
constexpr int32_t kMaxBeatUnitPower = 7;

// Reads big-endian numbers and variable-length quantities within the bytes,
// failing instead of reading past them.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_offset >= m_bytes.size(); }
    qsizetype Remaining() const { return m_bytes.size() - m_offset; }
    bool Byte(uint8_t& value)
    {
        if (AtEnd())
            return false;
        value = uint8_t(m_bytes[m_offset++]);
        return true;
    }
    bool BigEndian(int32_t width, uint32_t& value)
    {
        value = 0;
        for (int32_t n = 0; n < width; ++n) {
            uint8_t byte = 0;
            if (!Byte(byte))
                return false;
            value = (value << 8) | byte;
        }
        return true;
    }
    // At most four bytes, as the file format allows.
    bool VariableLength(uint32_t& value)
    {
        value = 0;
        for (int32_t n = 0; n < 4; ++n) {
            uint8_t byte = 0;
            if (!Byte(byte))
                return false;
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }
    bool Take(qsizetype count, QByteArrayView& part)
    {
        if (count < 0 || count > Remaining())
            return false;
        part = m_bytes.sliced(m_offset, count);
        m_offset += count;
        return true;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_offset = 0;
};

struct TimeSignatureAt {
    int64_t tick = -1;
    int32_t beatsPerMeasure = 4;
    int32_t beatUnit = 4;
};

class TrackReader {
public:
    TrackReader(MidiTune& tune, TimeSignatureAt& signature, int32_t division)
        : m_tune(tune),
          m_signature(signature),
          m_division(division)
    {
    }

    // Null error when the track read whole.
    QString Read(QByteArrayView track)
    {
        ByteReader reader(track);
        int64_t fileTick = 0;
        uint8_t runningStatus = 0;
        while (!reader.AtEnd()) {
            uint32_t delta = 0;
            if (!reader.VariableLength(delta))
                return QStringLiteral("An event time runs past the end of its track.");
            fileTick += delta;
            if (fileTick > kMaxFileTick)
                return QStringLiteral("The tune is too long.");
            const int64_t tick = fileTick * kTicksPerQuarter / m_division;
            m_tune.lengthTicks = std::max(m_tune.lengthTicks, tick);
            uint8_t status = 0;
            if (!reader.Byte(status))
                return QStringLiteral("A track ends inside an event.");
            if (status == kMetaEvent) {
                runningStatus = 0;
                bool endOfTrack = false;
                if (const QString error = ReadMeta(reader, tick, endOfTrack); !error.isNull())
                    return error;
                if (endOfTrack)
                    return {};
            } else if (status == kSysEx || status == kSysExContinued) {
                runningStatus = 0;
                uint32_t length = 0;
                QByteArrayView skipped;
                if (!reader.VariableLength(length) || !reader.Take(length, skipped))
                    return QStringLiteral("A system exclusive message runs past the end of its track.");
            } else if (const QString error = ReadChannelMessage(reader, tick, status, runningStatus); !error.isNull()) {
                return error;
            }
        }
        return {};
    }

private:
    QString ReadMeta(ByteReader& reader, int64_t tick, bool& endOfTrack)
    {
        uint8_t type = 0;
        uint32_t length = 0;
        QByteArrayView data;
        if (!reader.Byte(type) || !reader.VariableLength(length) || !reader.Take(length, data))
            return QStringLiteral("A meta event runs past the end of its track.");
        if (type == kMetaEndOfTrack) {
            endOfTrack = true;
        } else if (type == kMetaTempo && data.size() == 3) {
            const int32_t microseconds = (uint8_t(data[0]) << 16) | (uint8_t(data[1]) << 8) | uint8_t(data[2]);
            if (microseconds > 0)
                m_tune.tempos.append({tick, microseconds});
        } else if (type == kMetaTimeSignature && data.size() >= 2 && tick >= m_signature.tick) {
            if (uint8_t(data[0]) == 0 || uint8_t(data[1]) > kMaxBeatUnitPower)
                return QStringLiteral("A time signature is not valid.");
            m_signature = {tick, uint8_t(data[0]), 1 << uint8_t(data[1])};
        }
        return {};
    }

    QString ReadChannelMessage(ByteReader& reader, int64_t tick, uint8_t status, uint8_t& runningStatus)
    {
        uint8_t first = 0;
        if (status & 0x80) {
            if (status > 0xEF)
                return QStringLiteral("A track holds an unknown event.");
            runningStatus = status;
            if (!reader.Byte(first))
                return QStringLiteral("A track ends inside an event.");
        } else {
            if (!runningStatus)
                return QStringLiteral("A track holds data without an event.");
            first = status;
            status = runningStatus;
        }
        const uint8_t kind = status & 0xF0;
        uint8_t second = 0;
        if (kind != 0xC0 && kind != 0xD0 && !reader.Byte(second))
            return QStringLiteral("A track ends inside an event.");
        if ((first | second) & 0x80)
            return QStringLiteral("An event holds a value out of range.");
        m_tune.events.append({tick, status, first, second});
        return {};
    }

    MidiTune& m_tune;
    TimeSignatureAt& m_signature;
    int32_t m_division;
};

} // namespace

double MidiTune::BeatsPerMinuteAt(int64_t tick) const
{
    int32_t microseconds = 500000;
    for (const MidiTempo& tempo : tempos) {
        if (tempo.tick > tick)
            break;
        microseconds = tempo.microsecondsPerQuarter;
    }
    return 60'000'000.0 / microseconds;
}

std::optional<MidiTune> ReadMidiFile(QByteArrayView bytes, QString& error)
{
    ByteReader reader(bytes);
    QByteArrayView id;
    uint32_t headerLength = 0;
    if (!reader.Take(4, id) || id != "MThd" || !reader.BigEndian(4, headerLength) || headerLength < 6) {
        error = QStringLiteral("The data is no MIDI file.");
        return std::nullopt;
    }
    QByteArrayView header;
    if (!reader.Take(headerLength, header)) {
        error = QStringLiteral("The MIDI file header is cut short.");
        return std::nullopt;
    }
    ByteReader headerReader(header);
    uint32_t format = 0;
    uint32_t trackCount = 0;
    uint32_t division = 0;
    headerReader.BigEndian(2, format);
    headerReader.BigEndian(2, trackCount);
    headerReader.BigEndian(2, division);
    if (format > 2 || division == 0 || (division & 0x8000)) {
        error = QStringLiteral("The MIDI file's format or time division is not supported.");
        return std::nullopt;
    }

    MidiTune tune;
    TimeSignatureAt signature;
    TrackReader trackReader(tune, signature, int32_t(division));
    uint32_t tracksRead = 0;
    while (tracksRead < trackCount && !reader.AtEnd()) {
        uint32_t length = 0;
        QByteArrayView chunk;
        if (!reader.Take(4, id) || !reader.BigEndian(4, length) || !reader.Take(length, chunk)) {
            error = QStringLiteral("A track of the MIDI file is cut short.");
            return std::nullopt;
        }
        if (id != "MTrk")
            continue;
        if (error = trackReader.Read(chunk); !error.isNull())
            return std::nullopt;
        ++tracksRead;
    }
    if (tracksRead == 0) {
        error = QStringLiteral("The MIDI file holds no track.");
        return std::nullopt;
    }
    std::stable_sort(tune.events.begin(), tune.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    std::stable_sort(tune.tempos.begin(), tune.tempos.end(),
                     [](const MidiTempo& a, const MidiTempo& b) { return a.tick < b.tick; });
    tune.beatsPerMeasure = signature.beatsPerMeasure;
    tune.beatUnit = signature.beatUnit;
    return tune;
}

} // namespace sound
