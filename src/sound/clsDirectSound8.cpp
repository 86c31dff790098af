#include "sound/clsDirectSound8.h"

#include "platform/MessageBox.h"
#include "platform/SystemErrors.h"
#include "sound/SoundDevice.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace sound {
namespace {

constexpr int32_t kQuietest = -4000;
constexpr int32_t kPanLimit = 10000;
constexpr int32_t kLowestFrequency = 100;
constexpr int32_t kHighestFrequency = 200000;
// A sound's status bits, and the only combinations that read as text.
constexpr uint32_t kStatusPlaying = 1;
constexpr uint32_t kStatusBufferLost = 2;
constexpr uint32_t kStatusLooping = 4;

// The factor of an attenuation in hundredths of a decibel; -10000 is silence.
float Gain(int32_t hundredths)
{
    return hundredths <= clsDirectSound8::kSilence ? 0.0f : float(std::pow(10.0, hundredths / 2000.0));
}

QString StatusText(uint32_t bits)
{
    switch (bits) {
    case kStatusPlaying:
        return QStringLiteral("Playing");
    case kStatusBufferLost:
        return QStringLiteral("Buffer Lost");
    case kStatusLooping:
        return QStringLiteral("Looping");
    default:
        return QString();
    }
}

// An empty module name, or the program's own file, names the program.
bool IsProgramModule(const QString& moduleName)
{
    return moduleName.isEmpty() || QFileInfo(moduleName).canonicalFilePath() ==
                                       QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

} // namespace

// One opened sound output, into which the player mixes the sounds loaded on it.
class clsDirectSound8::Output final : public platform::AudioSource {
public:
    Output(clsDirectSound8& player, QByteArray deviceName, std::unique_ptr<SoundDevice> soundDevice)
        : name(std::move(deviceName)),
          device(std::move(soundDevice)),
          m_player(player)
    {
        device->Attach(*this);
    }
    ~Output() override { device->Detach(*this); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Render(float* frames, int32_t count) override { m_player.Render(*this, frames, count); }

    const QByteArray name;
    const std::unique_ptr<SoundDevice> device;

private:
    clsDirectSound8& m_player;
};

struct clsDirectSound8::Sound {
    int16_t identifier = 0;
    WaveSound wave;
    QString filePath;
    QString resourceName;
    const Output* output = nullptr;
    SoundState state = StateLoaded;
    bool loopPlay = false;
    int32_t volume = 0;
    int32_t pan = 0;
    int32_t frequency = 0;
    // While sounding: whether it was started to loop. The position in the
    // sound's own frames stays where playing left it.
    bool sounding = false;
    bool looping = false;
    double position = 0;
};

clsDirectSound8::clsDirectSound8()
{
    QString error;
    std::unique_ptr<SoundDevice> device = SoundDevice::Open({}, error);
    if (!device) {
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
    m_output = m_outputs.emplace_back(std::make_unique<Output>(*this, QByteArray(), std::move(device))).get();
    m_deviceList = platform::AudioDevices();
}

clsDirectSound8::~clsDirectSound8() = default;

clsDirectSound8::Sound* clsDirectSound8::FindEntry(int16_t identifier) const
{
    return m_initOK ? m_sounds.Find(identifier) : nullptr;
}

template <typename Field> Field clsDirectSound8::Read(int16_t identifier, Field Sound::*field) const
{
    const Sound* sound = FindEntry(identifier);
    return sound ? sound->*field : Field();
}

const platform::AudioDevice* clsDirectSound8::FindDevice(int32_t number) const
{
    return m_initOK && number >= 1 && number <= m_deviceList.size() ? &m_deviceList[number - 1] : nullptr;
}

int32_t clsDirectSound8::DeviceCount() const { return m_initOK ? int32_t(m_deviceList.size()) : 0; }

QString clsDirectSound8::DeviceDescription(int32_t number) const
{
    const platform::AudioDevice* device = FindDevice(number);
    return device ? device->description : QString();
}

QString clsDirectSound8::DeviceName(int32_t number) const
{
    const platform::AudioDevice* device = FindDevice(number);
    return device ? QString::fromUtf8(device->name) : QString();
}

QString clsDirectSound8::FilePath(int16_t identifier) const { return Read(identifier, &Sound::filePath); }

int32_t clsDirectSound8::Frequency(int16_t identifier) const { return Read(identifier, &Sound::frequency); }

void clsDirectSound8::SetFrequency(int16_t identifier, int32_t frequency)
{
    Sound* sound = FindEntry(identifier);
    if (!sound)
        return;
    if (frequency == 0)
        sound->frequency = sound->wave.sampleRate;
    else if (frequency >= kLowestFrequency && frequency <= kHighestFrequency)
        sound->frequency = frequency;
}

bool clsDirectSound8::LoopPlay(int16_t identifier) const { return Read(identifier, &Sound::loopPlay); }

void clsDirectSound8::SetLoopPlay(int16_t identifier, bool loop)
{
    if (Sound* sound = FindEntry(identifier))
        sound->loopPlay = loop;
}

int32_t clsDirectSound8::Pan(int16_t identifier) const { return Read(identifier, &Sound::pan); }

void clsDirectSound8::SetPan(int16_t identifier, int32_t pan)
{
    Sound* sound = FindEntry(identifier);
    if (sound && std::abs(pan) <= kPanLimit)
        sound->pan = pan;
}

int32_t clsDirectSound8::Position(int16_t identifier) const
{
    const Sound* sound = FindEntry(identifier);
    if (!sound || sound->wave.FrameCount() == 0)
        return 0;
    // A looping sound may have run past its end until the next block starts it over.
    const auto frame = qsizetype(std::fmod(sound->position, double(sound->wave.FrameCount())));
    return int32_t(frame * sound->wave.frameBytes);
}

void clsDirectSound8::SetPosition(int16_t identifier, int32_t position)
{
    Sound* sound = FindEntry(identifier);
    if (sound && position >= 0 && position / sound->wave.frameBytes < sound->wave.FrameCount())
        sound->position = double(position / sound->wave.frameBytes);
}

SoundDevice* clsDirectSound8::rDirectSound() const { return m_initOK ? m_output->device.get() : nullptr; }

QString clsDirectSound8::ResourceName(int16_t identifier) const { return Read(identifier, &Sound::resourceName); }

clsDirectSound8::SoundState clsDirectSound8::State(int16_t identifier) const { return Read(identifier, &Sound::state); }

QString clsDirectSound8::Status(int16_t identifier) const
{
    const Sound* sound = FindEntry(identifier);
    if (!sound || !sound->sounding)
        return StatusText(0);
    return StatusText(kStatusPlaying | (sound->looping ? kStatusLooping : 0));
}

int32_t clsDirectSound8::Volume(int16_t identifier) const { return Read(identifier, &Sound::volume); }

void clsDirectSound8::SetVolume(int16_t identifier, int32_t volume)
{
    Sound* sound = FindEntry(identifier);
    if (!sound || volume > 0)
        return;
    sound->volume = volume < kQuietest ? kSilence : volume;
}

bool clsDirectSound8::ChangeDevice(int32_t number)
{
    const platform::AudioDevice* device = FindDevice(number);
    if (!device)
        return false;
    const auto open = std::find_if(m_outputs.cbegin(), m_outputs.cend(),
                                   [device](const auto& output) { return output->name == device->name; });
    if (open != m_outputs.cend()) {
        m_output = open->get();
        return true;
    }
    // An output that does not open leaves the one in use, without a word to the user.
    QString error;
    std::unique_ptr<SoundDevice> opened = SoundDevice::Open(device->name, error);
    if (!opened)
        return false;
    m_output = m_outputs.emplace_back(std::make_unique<Output>(*this, device->name, std::move(opened))).get();
    return true;
}

void clsDirectSound8::Initialize()
{
    if (m_output)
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
    const QString name = fileName.trimmed();
    QFile file(name);
    if (!m_initOK || !file.open(QIODevice::ReadOnly))
        return false;
    return AddSound(file.readAll(), name, QString(), identifier);
}

bool clsDirectSound8::Wave_LoadData(const QByteArray& bytes, int16_t& identifier)
{
    return AddSound(bytes, QString(), QString(), identifier);
}

bool clsDirectSound8::Wave_LoadRes(const QString& resourceName, const QString& moduleName, int16_t& identifier)
{
    identifier = -1;
    const QString module = moduleName.trimmed();
    QFile resource(QStringLiteral(":/sound/WAV/%1.wav").arg(resourceName));
    if (!m_initOK || !IsProgramModule(module) || !resource.open(QIODevice::ReadOnly))
        return false;
    return AddSound(resource.readAll(), module, resourceName, identifier);
}

bool clsDirectSound8::AddSound(const QByteArray& bytes, const QString& filePath, const QString& resourceName,
                               int16_t& identifier)
{
    identifier = -1;
    // A load that would need an identifier past 16 bits fails as a load of a bad file does: silently.
    if (!m_initOK || m_sounds.Full())
        return false;
    QString error;
    std::optional<WaveSound> wave = ReadWaveFile(bytes, error);
    if (!wave)
        return false;
    auto sound = std::make_shared<Sound>();
    sound->wave = std::move(*wave);
    sound->filePath = filePath;
    sound->resourceName = resourceName;
    sound->frequency = sound->wave.sampleRate;
    sound->output = m_output;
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

void clsDirectSound8::Mix(Sound& sound, int32_t deviceRate, float* frames, int32_t count) const
{
    const QList<float>& samples = sound.wave.frames;
    const qsizetype length = sound.wave.FrameCount();
    const double step = double(sound.frequency) / deviceRate;
    const float volume = Gain(sound.volume);
    // Panned to one side, the other side is taken down.
    const float gains[2] = {volume * Gain(std::min(0, -sound.pan)), volume * Gain(std::min(0, sound.pan))};
    for (int32_t n = 0; n < count; ++n) {
        if (sound.position >= double(length)) {
            if (!sound.looping || length == 0) {
                // A sound that has played to its end stays in the playing state,
                // its cursor back at the start.
                sound.sounding = false;
                sound.position = 0;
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
            frames[2 * n + side] += gains[side] * (from + part * (samples[2 * next + side] - from));
        }
        sound.position += step;
    }
}

void clsDirectSound8::Render(const Output& output, float* frames, int32_t count)
{
    for (const auto& sound : m_sounds) {
        if (sound->sounding && sound->output == &output)
            Mix(*sound, output.device->SampleRate(), frames, count);
    }
}

} // namespace sound
