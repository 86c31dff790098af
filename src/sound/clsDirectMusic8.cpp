#include "sound/clsDirectMusic8.h"

#include "core/RaisedError.h"
#include "platform/MessageBox.h"
#include "platform/SystemErrors.h"
#include "sound/MidiSynth.h"
#include "sound/SoundDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>

namespace sound {
namespace {

// The synthesizer plays its events in slices this many frames long.
constexpr int32_t kSliceFrames = 64;
constexpr int32_t kLoopRepeats = 65000;
constexpr int32_t kInitialVolume = 50;
constexpr int32_t kInvalidData = 13; // the Windows number for data that is not valid
const QString kCaption = QStringLiteral("  Initialization Error");

int32_t MasterVolumeOf(int64_t volume)
{
    return int32_t(std::clamp<int64_t>(volume * 42 - 3000, INT32_MIN, INT32_MAX));
}

void ShowError(const QString& what, int32_t number, const QString& description)
{
    platform::MsgBox(QStringLiteral("The following error occurred while trying to %1:\n\nError Number = %2\n"
                                    "Error Description = %3")
                         .arg(what)
                         .arg(number)
                         .arg(description),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, kCaption);
}

void ShowLoadError(int32_t number, const QString& description)
{
    ShowError(QStringLiteral("load the specified MIDI file"), number, description);
}

// Up to 15 significant digits, as a number is written out as text.
QString DecimalText(double value) { return QString::number(value, 'g', 15); }

// Minutes and seconds with one decimal; whole minutes are taken only while
// seconds remain, so 120 s is "01:60.0".
QString MinutesText(double seconds)
{
    const int minutes = seconds > 60 ? int(std::ceil(seconds / 60.0)) - 1 : 0;
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds - 60.0 * minutes, 4, 'f', 1, QLatin1Char('0'));
}

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// Stored folder names may end in either separator.
QString WithSeparator(const QString& directory)
{
    const QString trimmed = directory.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("/");
    return IsSeparator(trimmed.back()) ? trimmed : trimmed + u'/';
}

bool IsBareName(const QString& name) { return std::none_of(name.cbegin(), name.cend(), IsSeparator); }

double SecondsOf(double ticks, double tempo) { return tempo > 0 ? ticks / kTicksPerQuarter * 60.0 / tempo : 0; }

} // namespace

struct clsDirectMusic8::Tune {
    int16_t identifier = 0;
    MidiTune music;
    QString filePath;
    QString resourceName;
    float tempo = 0;
    QString timeSignature;
    QString playLengthSeconds;
    TuneState state = StateLoaded;
    bool loopPlay = false;
    int32_t startPosition = 0;
    // Where playing has got to, and the next event to send from there.
    double position = 0;
    qsizetype nextEvent = 0;
    // The synthesizer's channel group while the tune sounds, else -1.
    int32_t group = -1;
    int32_t repeatsLeft = 0;
    uint64_t playOrder = 0;
};

clsDirectMusic8::clsDirectMusic8()
    : m_soundFont(MidiSynth::SoundFontPath()),
      m_defaultDirectory(WithSeparator(QDir::currentPath()))
{
    if (m_soundFont.isEmpty()) {
        ShowError(QStringLiteral("initialize the MIDI synthesizer"), platform::ERROR_FILE_NOT_FOUND,
                  QStringLiteral("No General MIDI sound font is installed (the package timgm6mb-soundfont "
                                 "provides one)."));
        return;
    }
    m_created = true;
}

clsDirectMusic8::~clsDirectMusic8()
{
    if (m_device)
        m_device->Detach(*this);
}

clsDirectMusic8::Tune* clsDirectMusic8::FindEntry(int16_t identifier) const
{
    return m_initOK ? m_tunes.Find(identifier) : nullptr;
}

int32_t clsDirectMusic8::CurrentTimeTicks(int16_t identifier) const
{
    const Tune* tune = FindEntry(identifier);
    return tune && (tune->state == StatePlaying || tune->state == StatePaused) ? int32_t(tune->position) : 0;
}

QString clsDirectMusic8::CurrentTimeSecs(int16_t identifier) const
{
    const Tune* tune = FindEntry(identifier);
    if (!tune)
        return {};
    if (tune->state != StatePlaying && tune->state != StatePaused)
        return QStringLiteral("00:00.0");
    return DecimalText(SecondsOf(tune->position, tune->tempo));
}

QString clsDirectMusic8::FilePath(int16_t identifier) const
{
    const Tune* tune = FindEntry(identifier);
    return tune ? tune->filePath : QString();
}

QString clsDirectMusic8::ResourceName(int16_t identifier) const
{
    const Tune* tune = FindEntry(identifier);
    return tune ? tune->resourceName : QString();
}

int32_t clsDirectMusic8::StartPosition(int16_t identifier) const
{
    const Tune* tune = FindEntry(identifier);
    return tune ? tune->startPosition : 0;
}

void clsDirectMusic8::SetStartPosition(int16_t identifier, int32_t tick)
{
    if (Tune* tune = FindEntry(identifier))
        tune->startPosition = tick;
}

QString clsDirectMusic8::PlayLengthSeconds(int16_t identifier) const
{
    const Tune* tune = FindEntry(identifier);
    return tune ? tune->playLengthSeconds : QString();
}

float clsDirectMusic8::Tempo(int16_t identifier) const
{
    const Tune* tune = FindEntry(identifier);
    return tune ? tune->tempo : 0.0f;
}

QString clsDirectMusic8::TimeSignature(int16_t identifier) const
{
    const Tune* tune = FindEntry(identifier);
    return tune ? tune->timeSignature : QString();
}

bool clsDirectMusic8::LoopPlay(int16_t identifier) const
{
    const Tune* tune = FindEntry(identifier);
    return tune && tune->loopPlay;
}

void clsDirectMusic8::SetLoopPlay(int16_t identifier, bool loop)
{
    if (Tune* tune = FindEntry(identifier))
        tune->loopPlay = loop;
}

double clsDirectMusic8::PlayLengthTicks(int16_t identifier) const
{
    const Tune* tune = FindEntry(identifier);
    return tune ? double(tune->music.lengthTicks) : 0.0;
}

clsDirectMusic8::TuneState clsDirectMusic8::State(int16_t identifier) const
{
    const Tune* tune = FindEntry(identifier);
    return tune ? tune->state : StateEmpty;
}

QString clsDirectMusic8::DefaultDirectory() const { return m_initOK ? m_defaultDirectory : QString(); }

void clsDirectMusic8::SetDefaultDirectory(const QString& directory)
{
    if (m_initOK)
        m_defaultDirectory = WithSeparator(directory);
}

float clsDirectMusic8::TempoModifier() const { return m_initOK ? float(m_masterTempo * 100.0) : 0.0f; }

void clsDirectMusic8::SetTempoModifier(float percent)
{
    if (m_initOK)
        m_masterTempo = std::clamp(double(percent), 1.0, 1000.0) / 100.0;
}

int32_t clsDirectMusic8::Volume() const
{
    return m_initOK ? int32_t(std::nearbyint((m_masterVolume + 3000) / 42.0)) : 0;
}

void clsDirectMusic8::SetVolume(int32_t volume)
{
    if (!m_initOK)
        return;
    m_masterVolume = MasterVolumeOf(volume);
    m_synth->SetLevel(m_masterVolume);
}

void clsDirectMusic8::Initialize(SoundDevice* device)
{
    if (!m_created || m_initOK)
        return;
    QString error;
    if (!device) {
        m_ownDevice = SoundDevice::Open({}, error);
        device = m_ownDevice.get();
    }
    if (!device || !(m_synth = MidiSynth::Create(m_soundFont, device->SampleRate(), error)))
        return;
    m_device = device;
    m_device->Attach(*this);
    m_initOK = true;
    SetVolume(kInitialVolume);
    m_masterTempo = 1.0;
}

void clsDirectMusic8::Silence(Tune& tune)
{
    if (tune.group < 0)
        return;
    m_synth->Reset(tune.group);
    tune.group = -1;
}

bool clsDirectMusic8::MIDI_Clear(int16_t identifier)
{
    Tune* tune = FindEntry(identifier);
    if (!tune)
        return false;
    Silence(*tune);
    m_tunes.Remove(tune);
    return true;
}

bool clsDirectMusic8::MIDI_ClearAll()
{
    for (const auto& tune : m_tunes)
        Silence(*tune);
    return m_tunes.Clear();
}

bool clsDirectMusic8::MIDI_LoadFile(const QString& fileName, int16_t& identifier)
{
    identifier = -1;
    const QString name = fileName.trimmed();
    if (!m_initOK || name.isEmpty())
        return false;
    const QString path = IsBareName(name) ? m_defaultDirectory + name : name;
    if (!QFile::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowLoadError(platform::ERROR_GEN_FAILURE, file.errorString());
        return false;
    }
    return AddTune(file.readAll(), name, QString(), identifier);
}

bool clsDirectMusic8::MIDI_LoadData(const QByteArray& bytes, int16_t& identifier, const QString& resourceName)
{
    identifier = -1;
    if (!m_initOK)
        return false;
    return AddTune(bytes, resourceName.isEmpty() ? QString() : QCoreApplication::applicationFilePath(), resourceName,
                   identifier);
}

bool clsDirectMusic8::AddTune(const QByteArray& bytes, const QString& filePath, const QString& resourceName,
                              int16_t& identifier)
{
    if (m_tunes.Full()) {
        ShowLoadError(RuntimeError::Overflow, QStringLiteral("Overflow"));
        return false;
    }
    QString error;
    std::optional<MidiTune> music = ReadMidiFile(bytes, error);
    if (!music) {
        ShowLoadError(kInvalidData, error);
        return false;
    }
    auto tune = std::make_shared<Tune>();
    tune->music = std::move(*music);
    tune->filePath = filePath;
    tune->resourceName = resourceName;
    // Tempo and time signature as they stand at the tune's last tick.
    const int64_t last = std::max<int64_t>(tune->music.lengthTicks - 1, 0);
    tune->tempo = float(std::nearbyint(tune->music.BeatsPerMinuteAt(last) * 100.0) / 100.0);
    tune->timeSignature = QStringLiteral("%1/%2").arg(tune->music.beatsPerMeasure).arg(tune->music.beatUnit);
    const double seconds = SecondsOf(double(tune->music.lengthTicks), tune->tempo);
    tune->playLengthSeconds = resourceName.isEmpty() ? DecimalText(seconds) : MinutesText(seconds);
    identifier = m_tunes.Add(std::move(tune));
    return true;
}

bool clsDirectMusic8::MIDI_Pause(int16_t identifier)
{
    Tune* tune = FindEntry(identifier);
    if (!tune)
        return false;
    if (tune->state == StatePlaying)
        tune->startPosition = int32_t(tune->position);
    Silence(*tune);
    tune->state = StatePaused;
    return true;
}

int32_t clsDirectMusic8::FreeGroup()
{
    std::array<Tune*, MidiSynth::kGroups> users{};
    for (const auto& tune : m_tunes) {
        if (tune->group >= 0)
            users[size_t(tune->group)] = tune.get();
    }
    if (const auto free = std::find(users.begin(), users.end(), nullptr); free != users.end())
        return int32_t(free - users.begin());
    // Every group sounds: the tune that started first falls silent, as if it had ended.
    Tune* oldest = *std::min_element(users.begin(), users.end(),
                                     [](const Tune* a, const Tune* b) { return a->playOrder < b->playOrder; });
    const int32_t group = oldest->group;
    oldest->group = -1;
    oldest->position = double(oldest->music.lengthTicks);
    return group;
}

bool clsDirectMusic8::MIDI_Play(int16_t identifier)
{
    Tune* tune = FindEntry(identifier);
    if (!tune)
        return false;
    if (tune->group < 0)
        tune->group = FreeGroup();
    m_synth->Reset(tune->group);
    const MidiTune& music = tune->music;
    tune->repeatsLeft = tune->loopPlay && music.lengthTicks > 1 ? kLoopRepeats : 0;
    tune->position = std::clamp<double>(tune->startPosition, 0, double(music.lengthTicks));
    tune->nextEvent = std::lower_bound(music.events.cbegin(), music.events.cend(), tune->position,
                                       [](const MidiEvent& event, double tick) { return event.tick < tick; }) -
                      music.events.cbegin();
    tune->playOrder = ++m_playCount;
    tune->state = StatePlaying;
    return true;
}

bool clsDirectMusic8::MIDI_Stop(int16_t identifier)
{
    Tune* tune = FindEntry(identifier);
    if (!tune)
        return false;
    Silence(*tune);
    tune->state = StateStopped;
    return true;
}

void clsDirectMusic8::Dispatch(Tune& tune, double untilTick)
{
    const QList<MidiEvent>& events = tune.music.events;
    for (; tune.nextEvent < events.size() && double(events[tune.nextEvent].tick) < untilTick; ++tune.nextEvent) {
        const MidiEvent& event = events[tune.nextEvent];
        m_synth->Send(tune.group, event.status, event.data1, event.data2);
    }
}

void clsDirectMusic8::Advance(Tune& tune, int32_t frames)
{
    const double ticksPerFrame = tune.music.BeatsPerMinuteAt(int64_t(tune.position)) / 60.0 * kTicksPerQuarter *
                                 m_masterTempo / m_device->SampleRate();
    double target = tune.position + frames * ticksPerFrame;
    for (;;) {
        const bool looping = tune.repeatsLeft > 0;
        const auto end = double(looping ? tune.music.lengthTicks - 1 : tune.music.lengthTicks);
        if (target < end) {
            Dispatch(tune, target);
            tune.position = target;
            return;
        }
        Dispatch(tune, end);
        m_synth->NotesOff(tune.group);
        if (!looping) {
            // A tune that has played to its end stays in the playing state at its last tick.
            tune.position = end;
            tune.group = -1;
            return;
        }
        --tune.repeatsLeft;
        target -= end;
        tune.position = 0;
        tune.nextEvent = 0;
    }
}

void clsDirectMusic8::Render(float* frames, int32_t count)
{
    for (int32_t done = 0; done < count; done += kSliceFrames) {
        const int32_t slice = std::min(kSliceFrames, count - done);
        for (const auto& tune : m_tunes) {
            if (tune->group >= 0)
                Advance(*tune, slice);
        }
        m_synth->Render(frames + 2 * done, slice);
    }
}

} // namespace sound
