#include "sound/clsDirectSound8.h"

#include "platform/MessageBox.h"
#include "platform/SystemErrors.h"
#include "sound/SoundDevice.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace sound {
namespace {

constexpr int32_t kQuietest = -4000;

} // namespace

struct clsDirectSound8::Sound {
    int16_t identifier = 0;
    WaveSound wave;
    SoundState state = StateLoaded;
    bool loopPlay = false;
    int32_t volume = 0;
    // While sounding: the position in the sound's own frames, and whether it
    // was started to loop.
    bool sounding = false;
    bool looping = false;
    double position = 0;
};

clsDirectSound8::clsDirectSound8()
{
    QString error;
    m_device = SoundDevice::Open(error);
    if (!m_device) {
        platform::MsgBox(
            QStringLiteral("The following error occurred while trying to initialize the sound output:\n\n"
                           "Error Number = %1\nError Description = %2\n\n"
                           "NOTE - This could be due to the fact that there is no sound card installed, or the "
                           "sound card drivers are not correctly installed, or the sound card is currently in use "
                           "by another application.")
                .arg(platform::ERROR_NOT_READY)
                .arg(error),
            platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("  Sound Initialize Error"));
        return;
    }
    m_device->Attach(*this);
}

clsDirectSound8::~clsDirectSound8()
{
    if (m_device)
        m_device->Detach(*this);
}

clsDirectSound8::Sound* clsDirectSound8::FindEntry(int16_t identifier) const
{
    return m_initOK ? m_sounds.Find(identifier) : nullptr;
}

bool clsDirectSound8::LoopPlay(int16_t identifier) const
{
    const Sound* sound = FindEntry(identifier);
    return sound && sound->loopPlay;
}

void clsDirectSound8::SetLoopPlay(int16_t identifier, bool loop)
{
    if (Sound* sound = FindEntry(identifier))
        sound->loopPlay = loop;
}

SoundDevice* clsDirectSound8::rDirectSound() const { return m_initOK ? m_device.get() : nullptr; }

clsDirectSound8::SoundState clsDirectSound8::State(int16_t identifier) const
{
    const Sound* sound = FindEntry(identifier);
    return sound ? sound->state : StateEmpty;
}

int32_t clsDirectSound8::Volume(int16_t identifier) const
{
    const Sound* sound = FindEntry(identifier);
    return sound ? sound->volume : 0;
}

void clsDirectSound8::SetVolume(int16_t identifier, int32_t volume)
{
    Sound* sound = FindEntry(identifier);
    if (!sound || volume > 0)
        return;
    sound->volume = volume < kQuietest ? kSilence : volume;
}

void clsDirectSound8::Initialize()
{
    if (m_device)
        m_initOK = true;
}

bool clsDirectSound8::Wave_Clear(int16_t identifier)
{
    Sound* sound = FindEntry(identifier);
    if (!sound)
        return false;
    m_sounds.Remove(sound);
    return true;
}

bool clsDirectSound8::Wave_ClearAll() { return m_sounds.Clear(); }

bool clsDirectSound8::Wave_LoadFile(const QString& fileName, int16_t& identifier)
{
    identifier = -1;
    QFile file(fileName.trimmed());
    if (!m_initOK || !file.open(QIODevice::ReadOnly))
        return false;
    return Wave_LoadData(file.readAll(), identifier);
}

bool clsDirectSound8::Wave_LoadData(const QByteArray& bytes, int16_t& identifier)
{
    identifier = -1;
    if (!m_initOK)
        return false;
    QString error;
    std::optional<WaveSound> wave = ReadWaveFile(bytes, error);
    if (!wave)
        return false;
    auto sound = std::make_shared<Sound>();
    sound->wave = std::move(*wave);
    identifier = m_sounds.Add(std::move(sound));
    return true;
}

bool clsDirectSound8::Halt(int16_t identifier, SoundState state)
{
    Sound* sound = FindEntry(identifier);
    if (!sound)
        return false;
    sound->sounding = false;
    sound->state = state;
    return true;
}

bool clsDirectSound8::Wave_Pause(int16_t identifier) { return Halt(identifier, StatePaused); }

bool clsDirectSound8::Wave_Play(int16_t identifier)
{
    Sound* sound = FindEntry(identifier);
    if (!sound)
        return false;
    if (sound->state != StatePaused)
        sound->position = 0;
    sound->sounding = true;
    sound->looping = sound->loopPlay;
    sound->state = StatePlaying;
    return true;
}

bool clsDirectSound8::Wave_Stop(int16_t identifier) { return Halt(identifier, StateStopped); }

void clsDirectSound8::Mix(Sound& sound, float* frames, int32_t count) const
{
    const QList<float>& samples = sound.wave.frames;
    const qsizetype length = sound.wave.FrameCount();
    const double step = double(sound.wave.sampleRate) / m_device->SampleRate();
    const auto gain = float(std::pow(10.0, sound.volume / 2000.0));
    for (int32_t n = 0; n < count; ++n) {
        if (sound.position >= double(length)) {
            if (!sound.looping || length == 0) {
                // A sound that has played to its end stays in the playing state.
                sound.sounding = false;
                return;
            }
            sound.position = std::fmod(sound.position, double(length));
        }
        // Between two frames of the sound, the straight line from one to the next.
        const auto at = qsizetype(sound.position);
        const auto part = float(sound.position - double(at));
        const qsizetype next = at + 1 < length ? at + 1 : (sound.looping ? 0 : at);
        for (int32_t side = 0; side < 2; ++side) {
            const float from = samples[2 * at + side];
            frames[2 * n + side] += gain * (from + part * (samples[2 * next + side] - from));
        }
        sound.position += step;
    }
}

void clsDirectSound8::Render(float* frames, int32_t count)
{
    for (const auto& sound : m_sounds) {
        if (sound->sounding)
            Mix(*sound, frames, count);
    }
}

} // namespace sound
