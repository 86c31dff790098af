#pragma once
// The General MIDI synthesizer the MIDI player plays through: 128 channels in
// eight groups of sixteen, so that eight tunes can sound at once, each in its
// own group with its own drum channel.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace sound {

class MidiSynth {
public:
    static constexpr int32_t kGroups = 8;

    // The General MIDI sound font installed on this machine; empty when there is none.
    static QString SoundFontPath();
    // Null, with the reason in error, when the synthesizer or its sound font fails.
    static std::unique_ptr<MidiSynth> Create(const QString& soundFont, int32_t sampleRate, QString& error);
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // A channel message for channel (status & 15) of the group.
    void Send(int32_t group, uint8_t status, uint8_t data1, uint8_t data2);
    // Releases the group's notes; they fade as their instruments do.
    void NotesOff(int32_t group);
    // Silences the group at once and returns its channels to their first state.
    void Reset(int32_t group);
    // Hundredths of a decibel; 0 leaves the synthesizer's own level.
    void SetLevel(int32_t hundredthsOfDecibel);
    // Adds count stereo frames to frames.
    void Render(float* frames, int32_t count);

private:
    MidiSynth() = default;

    _fluid_hashtable_t* m_settings = nullptr;
    _fluid_synth_t* m_synth = nullptr;
    std::vector<float> m_block;
};

} // namespace sound
