#pragma once
// The WAV player: a table of loaded sounds, each known by the identifier its
// load gave back, mixed into the sound device it was loaded on; the MIDI
// player shares the device in use.

#include "platform/AudioOutput.h"
#include "sound/SoundTable.h"
#include "sound/WaveFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace sound {

class SoundDevice;

class clsDirectSound8 final {
public:
    enum SoundState : uint8_t { StateEmpty, StateLoaded, StatePlaying, StatePaused, StateStopped };
    static constexpr int32_t kSilence = -10000;

    // Opens the sound device; without one it tells the user once and stays inert.
    clsDirectSound8();
    ~clsDirectSound8();
    clsDirectSound8(const clsDirectSound8&) = delete;
    clsDirectSound8& operator=(const clsDirectSound8&) = delete;

    // The machine's sound outputs as they were when the player was made,
    // numbered from 1; none before Initialize.
    int32_t DeviceCount() const;
    // The text the user knows the output by; empty for no such number.
    QString DeviceDescription(int32_t number) const;
    // The system's name of the output; empty for no such number.
    QString DeviceName(int32_t number) const;
    // The file the sound was loaded from, or the module of a resource.
    QString FilePath(int16_t identifier) const;
    // The playback rate in samples per second; a new sound plays at its
    // file's. 100 to 200000 are taken, 0 goes back to the file's rate.
    int32_t Frequency(int16_t identifier) const;
    void SetFrequency(int16_t identifier, int32_t frequency);
    bool InitOK() const { return m_initOK; }
    // Takes effect at the next Wave_Play.
    bool LoopPlay(int16_t identifier) const;
    void SetLoopPlay(int16_t identifier, bool loop);
    // Hundredths of a decibel taken off the other side: negative pans left,
    // positive right, -10000 and 10000 silence the other side.
    int32_t Pan(int16_t identifier) const;
    void SetPan(int16_t identifier, int32_t pan);
    // The play cursor in bytes of the sound's own data, on a frame's start.
    // Taken from 0 up to the data's length; Wave_Play from any state but
    // paused starts at 0 again.
    int32_t Position(int16_t identifier) const;
    void SetPosition(int16_t identifier, int32_t position);
    // The device the MIDI player plays through; null until initialised.
    SoundDevice* rDirectSound() const;
    // The resource name of a sound loaded from one, else empty.
    QString ResourceName(int16_t identifier) const;
    SoundState State(int16_t identifier) const;
    // "Playing" while a sound plays once; empty otherwise, a looping sound too.
    QString Status(int16_t identifier) const;
    // Attenuation in hundredths of a decibel: 0 full volume, -10000 silence.
    // Below -4000 is silence; positive values are refused.
    int32_t Volume(int16_t identifier) const;
    void SetVolume(int16_t identifier, int32_t volume);

    // Later loads play on the output of that number, from 1; the sounds
    // loaded before stay where they are. False when it does not open.
    bool ChangeDevice(int32_t number);
    void Initialize();
    bool Wave_Clear(int16_t identifier);
    // True when there was at least one sound.
    bool Wave_ClearAll();
    [[nodiscard]] bool Wave_LoadFile(const QString& fileName, int16_t& identifier);
    // The sound from the bytes of a WAV file.
    [[nodiscard]] bool Wave_LoadData(const QByteArray& bytes, int16_t& identifier);
    // A WAV resource built into the program (":/sound/WAV/<name>.wav") when the
    // module name is empty; other modules hold no resources the program can
    // read, so their loads fail.
    [[nodiscard]] bool Wave_LoadRes(const QString& resourceName, const QString& moduleName, int16_t& identifier);
    bool Wave_Pause(int16_t identifier);
    bool Wave_Play(int16_t identifier);
    bool Wave_Stop(int16_t identifier);

private:
    struct Sound;
    class Output;

    Sound* FindEntry(int16_t identifier) const;
    // The field of the sound with that identifier; the empty value for none.
    template <typename Field> Field Read(int16_t identifier, Field Sound::*field) const;
    // Null before Initialize and for no such number.
    const platform::AudioDevice* FindDevice(int32_t number) const;
    [[nodiscard]] bool AddSound(const QByteArray& bytes, const QString& filePath, const QString& resourceName,
                                int16_t& identifier);
    // Pause and stop: the sound falls silent in that state.
    bool Halt(int16_t identifier, SoundState state);
    // Mixes the sounds loaded on the output into its block.
    void Render(const Output& output, float* frames, int32_t count);
    void Mix(Sound& sound, int32_t deviceRate, float* frames, int32_t count) const;

    QList<platform::AudioDevice> m_deviceList;
    // Every output opened stays open for the player's life: its sounds and the
    // MIDI player may still play on it. The last one chosen is in use.
    std::vector<std::unique_ptr<Output>> m_outputs;
    Output* m_output = nullptr;
    bool m_initOK = false;
    SoundTable<Sound> m_sounds;
};

} // namespace sound
