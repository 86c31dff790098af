#include "sound/ScriptSound.h"

#include <QFile>

#include <cmath>

namespace sound {
namespace {

constexpr int32_t kInitialMidiVolume = 85;

} // namespace

int32_t WaveAttenuation(int32_t volume)
{
    if (volume <= 0)
        return clsDirectSound8::kSilence;
    if (volume >= 100)
        return 0;
    return int32_t(std::lround(2000.0 * std::log10(volume / 100.0)));
}

void ScriptSound::InitSound()
{
    if (m_wave)
        return;
    m_wave = std::make_unique<clsDirectSound8>();
    m_wave->Initialize();
    m_midi = std::make_unique<clsDirectMusic8>();
    m_midi->Initialize(m_wave->rDirectSound());
    m_midi->SetVolume(kInitialMidiVolume);
}

void ScriptSound::PlayBuiltInTune(int32_t resourceNumber)
{
    InitSound();
    auto cached = m_builtInTunes.find(resourceNumber);
    if (cached == m_builtInTunes.end()) {
        QFile resource(QStringLiteral(":/sound/MID/%1.mid").arg(resourceNumber));
        int16_t identifier = -1;
        if (resource.open(QIODevice::ReadOnly) &&
            !m_midi->MIDI_LoadData(resource.readAll(), identifier, QString::number(resourceNumber)))
            identifier = -1;
        cached = m_builtInTunes.insert(resourceNumber, identifier);
    }
    m_midi->MIDI_Play(*cached);
    m_currentMidi = *cached;
}

bool ScriptSound::PlayMidiData(const QByteArray& bytes)
{
    InitSound();
    int16_t identifier = -1;
    if (!m_midi->MIDI_LoadData(bytes, identifier))
        return false;
    m_midi->MIDI_Play(identifier);
    m_currentMidi = identifier;
    return true;
}

bool ScriptSound::PlayWaveData(const QByteArray& bytes)
{
    InitSound();
    int16_t identifier = -1;
    if (!m_wave->Wave_LoadData(bytes, identifier))
        return false;
    m_wave->Wave_Play(identifier);
    m_currentWave = identifier;
    return true;
}

void ScriptSound::StopMidi() { m_midi->MIDI_Stop(m_currentMidi); }

void ScriptSound::ClearMidi()
{
    m_midi->MIDI_ClearAll();
    // The identifiers they had will name other tunes.
    m_builtInTunes.clear();
}

void ScriptSound::SetMidiVolume(int32_t volume) { m_midi->SetVolume(volume); }

void ScriptSound::SetMidiTempo(float percent) { m_midi->SetTempoModifier(percent); }

void ScriptSound::StopWave() { m_wave->Wave_Stop(m_currentWave); }

void ScriptSound::ClearWave() { m_wave->Wave_ClearAll(); }

void ScriptSound::SetWaveVolume(int32_t volume) { m_wave->SetVolume(m_currentWave, WaveAttenuation(volume)); }

bool ScriptSound::MidiPlaying() const
{
    return m_midi && m_midi->State(m_currentMidi) == clsDirectMusic8::StatePlaying &&
           m_midi->CurrentTimeTicks(m_currentMidi) < m_midi->PlayLengthTicks(m_currentMidi);
}

double ScriptSound::MidiPercentDone() const
{
    const double length = m_midi ? m_midi->PlayLengthTicks(m_currentMidi) : 0.0;
    return length > 0 ? m_midi->CurrentTimeTicks(m_currentMidi) / length * 100.0 : 0.0;
}

} // namespace sound
