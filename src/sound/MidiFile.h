#pragma once
// Reads a Standard MIDI File into the channel messages the synthesizer plays,
// with its tempo map, on the players' time scale of 768 ticks per quarter note.

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace sound {

constexpr int32_t kTicksPerQuarter = 768;

struct MidiEvent {
    int64_t tick = 0;
    uint8_t status = 0; // a channel message, 0x80 to 0xEF
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

struct MidiTempo {
    int64_t tick = 0;
    int32_t microsecondsPerQuarter = 500000;
};

struct MidiTune {
    QList<MidiEvent> events; // in the order they sound
    QList<MidiTempo> tempos; // by tick, the first at tick 0
    int32_t beatsPerMeasure = 4;
    int32_t beatUnit = 4;
    int64_t lengthTicks = 0; // the tick of the last event of any track

    // Quarter notes a minute at the tick.
    double BeatsPerMinuteAt(int64_t tick) const;
};

// Null, with the reason in error, when the bytes are no MIDI file or damaged.
std::optional<MidiTune> ReadMidiFile(QByteArrayView bytes, QString& error);

} // namespace sound
