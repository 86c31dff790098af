#pragma once
// What one script interpreter keeps for its sound commands: the WAV and MIDI
// players, made on the first sound command and kept for the interpreter's
// life, the tune and the sound each kind of command last started, and the
// built-in tunes already loaded.

#include "sound/clsDirectMusic8.h"
#include "sound/clsDirectSound8.h"

#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <memory>

namespace sound {

class ScriptSound {
public:
    // Makes the players on the first call; later calls do nothing.
    void InitSound();

    // The built-in tune of that number (100 MYSTERY, 102 SHOCKED, 200 to 208
    // SUCCESS, 300 to 302 FAILURE), loaded once and replayed afterwards; a tune
    // whose load failed stays silent.
    void PlayBuiltInTune(int32_t resourceNumber);
    // Load the bytes as a new entry and start it; false when they do not load.
    [[nodiscard]] bool PlayMidiData(const QByteArray& bytes);
    [[nodiscard]] bool PlayWaveData(const QByteArray& bytes);

    void StopMidi();
    // The built-in tunes load again when next played.
    void ClearMidi();
    void SetMidiVolume(int32_t volume);
    void SetMidiTempo(float percent);
    void StopWave();
    void ClearWave();
    // 0 to 100, where 100 is full volume and every step down takes the level
    // down in proportion, 0 silence.
    void SetWaveVolume(int32_t volume);

    // True while the tune last started still has ticks to play.
    bool MidiPlaying() const;
    // How far the tune last started has got, 0 to 100.
    double MidiPercentDone() const;

    // Null before InitSound.
    clsDirectMusic8* Midi() const { return m_midi.get(); }
    clsDirectSound8* Wave() const { return m_wave.get(); }

private:
    // The WAV player owns the device the MIDI player plays through, so it goes last.
    std::unique_ptr<clsDirectSound8> m_wave;
    std::unique_ptr<clsDirectMusic8> m_midi;
    int16_t m_currentWave = 0;
    int16_t m_currentMidi = 0;
    // The identifier each built-in tune's load gave, -1 for a failed load.
    QHash<int32_t, int16_t> m_builtInTunes;
};

// The attenuation, in hundredths of a decibel, that gives the volume of 0 to 100.
int32_t WaveAttenuation(int32_t volume);

} // namespace sound
