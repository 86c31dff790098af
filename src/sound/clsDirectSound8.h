#pragma once
// The WAV player: a table of loaded sounds, each known by the identifier its
// load gave back, mixed into the sound device it opens, which the MIDI player
// shares.

#include "platform/AudioOutput.h"
#include "sound/SoundTable.h"
#include "sound/WaveFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace sound {

class SoundDevice;

class clsDirectSound8 final : public platform::AudioSource {
public:
    enum SoundState : uint8_t { StateEmpty, StateLoaded, StatePlaying, StatePaused, StateStopped };
    static constexpr int32_t kSilence = -10000;

    // Opens the sound device; without one it tells the user once and stays inert.
    clsDirectSound8();
    ~clsDirectSound8() override;
    clsDirectSound8(const clsDirectSound8&) = delete;
    clsDirectSound8& operator=(const clsDirectSound8&) = delete;

    bool InitOK() const { return m_initOK; }
    // Takes effect at the next Wave_Play.
    bool LoopPlay(int16_t identifier) const;
    void SetLoopPlay(int16_t identifier, bool loop);
    // The device the MIDI player plays through; null until initialised.
    SoundDevice* rDirectSound() const;
    SoundState State(int16_t identifier) const;
    // Attenuation in hundredths of a decibel: 0 full volume, -10000 silence.
    // Below -4000 is silence; positive values are refused.
    int32_t Volume(int16_t identifier) const;
    void SetVolume(int16_t identifier, int32_t volume);

    void Initialize();
    bool Wave_Clear(int16_t identifier);
    // True when there was at least one sound.
    bool Wave_ClearAll();
    [[nodiscard]] bool Wave_LoadFile(const QString& fileName, int16_t& identifier);
    // The sound from the bytes of a WAV file.
    [[nodiscard]] bool Wave_LoadData(const QByteArray& bytes, int16_t& identifier);
    bool Wave_Pause(int16_t identifier);
    bool Wave_Play(int16_t identifier);
    bool Wave_Stop(int16_t identifier);

    void Render(float* frames, int32_t count) override;

private:
    struct Sound;

    Sound* FindEntry(int16_t identifier) const;
    // Pause and stop: the sound falls silent in that state.
    bool Halt(int16_t identifier, SoundState state);
    void Mix(Sound& sound, float* frames, int32_t count) const;

    std::unique_ptr<SoundDevice> m_device;
    bool m_initOK = false;
    SoundTable<Sound> m_sounds;
};

} // namespace sound
