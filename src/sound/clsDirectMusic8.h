#pragma once
// The MIDI player: a table of loaded tunes, each known by the identifier its
// load gave back, played through the General MIDI synthesizer into the shared
// sound device, with a master volume and tempo for all of them.

#include "platform/AudioOutput.h"
#include "sound/MidiFile.h"
#include "sound/SoundTable.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace sound {

class MidiSynth;
class SoundDevice;

class clsDirectMusic8 final : public platform::AudioSource {
public:
    enum TuneState : uint8_t { StateEmpty, StateLoaded, StatePlaying, StatePaused, StateStopped };

    // Finds the sound font; without one it tells the user once and stays inert.
    clsDirectMusic8();
    ~clsDirectMusic8() override;
    clsDirectMusic8(const clsDirectMusic8&) = delete;
    clsDirectMusic8& operator=(const clsDirectMusic8&) = delete;

    // State 2 or 3: the tune's position in ticks (768 a quarter note); else 0.
    int32_t CurrentTimeTicks(int16_t identifier) const;
    // State 2 or 3: that position in seconds at the tune's tempo ("12.5");
    // "00:00.0" in the other states, empty for no tune.
    QString CurrentTimeSecs(int16_t identifier) const;
    // The file the tune was loaded from (the program's, for a built-in tune).
    QString FilePath(int16_t identifier) const;
    // The name of a built-in tune; empty for one loaded from a file.
    QString ResourceName(int16_t identifier) const;
    // The tick the next MIDI_Play starts from; 0 after a load.
    int32_t StartPosition(int16_t identifier) const;
    void SetStartPosition(int16_t identifier, int32_t tick);
    // The length in seconds: "95.5" for a file, "01:35.5" for a built-in tune.
    QString PlayLengthSeconds(int16_t identifier) const;
    // Quarter notes a minute at the tune's end, to two decimals.
    float Tempo(int16_t identifier) const;
    // Beats per measure and beat unit at the tune's end, as "4/4".
    QString TimeSignature(int16_t identifier) const;
    bool InitOK() const { return m_initOK; }
    // The folder a bare file name is loaded from, ending with a separator;
    // empty before Initialize.
    QString DefaultDirectory() const;
    // Trimmed; none means the root folder, and a separator is added when missing.
    void SetDefaultDirectory(const QString& directory);
    // Takes effect at the next MIDI_Play.
    bool LoopPlay(int16_t identifier) const;
    void SetLoopPlay(int16_t identifier, bool loop);
    double PlayLengthTicks(int16_t identifier) const;
    TuneState State(int16_t identifier) const;
    // A percentage of the written speed, 1 to 1000.
    float TempoModifier() const;
    void SetTempoModifier(float percent);
    // 0 to 100 onto the master volume of v * 42 - 3000 hundredths of a decibel.
    int32_t Volume() const;
    void SetVolume(int32_t volume);

    // Plays into the given device, or opens one of its own when none is given.
    void Initialize(SoundDevice* device);
    bool MIDI_Clear(int16_t identifier);
    // True when there was at least one tune.
    bool MIDI_ClearAll();
    // A bare name is looked for in DefaultDirectory.
    [[nodiscard]] bool MIDI_LoadFile(const QString& fileName, int16_t& identifier);
    // The tune from the bytes of a MIDI file, a built-in one when it has a
    // resource name; a damaged one is reported to the user.
    [[nodiscard]] bool MIDI_LoadData(const QByteArray& bytes, int16_t& identifier,
                                     const QString& resourceName = QString());
    bool MIDI_Pause(int16_t identifier);
    bool MIDI_Play(int16_t identifier);
    bool MIDI_Stop(int16_t identifier);

    void Render(float* frames, int32_t count) override;

private:
    struct Tune;

    Tune* FindEntry(int16_t identifier) const;
    [[nodiscard]] bool AddTune(const QByteArray& bytes, const QString& filePath, const QString& resourceName,
                               int16_t& identifier);
    void Silence(Tune& tune);
    void Advance(Tune& tune, int32_t frames);
    void Dispatch(Tune& tune, double untilTick);
    int32_t FreeGroup();

    QString m_soundFont;
    QString m_defaultDirectory;
    bool m_created = false;
    bool m_initOK = false;
    std::unique_ptr<SoundDevice> m_ownDevice;
    SoundDevice* m_device = nullptr;
    std::unique_ptr<MidiSynth> m_synth;
    SoundTable<Tune> m_tunes;
    int32_t m_masterVolume = 0;
    double m_masterTempo = 1.0;
    uint64_t m_playCount = 0;
};

} // namespace sound
