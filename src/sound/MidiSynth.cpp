#include "sound/MidiSynth.h"

#include "platform/LibraryFunctions.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <fluidsynth.h>

#include <cmath>

namespace sound {
namespace {

constexpr int32_t kChannelsPerGroup = 16;
constexpr int32_t kDrumChannel = 9;
constexpr double kBaseGain = 0.2;
constexpr uint8_t kResetControllers = 121;
constexpr unsigned kDrumBank = 128;

// The synthesizer's own log would write to standard error; its failures reach
// the caller as results instead.
void Quiet(int, const char*, void*) {}

// The synthesizer library, opened when the first synthesizer is made: it
// brings its own sound, file and window-system libraries, which a run that
// plays no MIDI tune never needs.
struct FluidLibrary : platform::LibraryFunctions {
    Function<decltype(&::fluid_set_log_function)> fluid_set_log_function{*this, "fluid_set_log_function"};
    Function<decltype(&::new_fluid_settings)> new_fluid_settings{*this, "new_fluid_settings"};
    Function<decltype(&::delete_fluid_settings)> delete_fluid_settings{*this, "delete_fluid_settings"};
    Function<decltype(&::fluid_settings_setnum)> fluid_settings_setnum{*this, "fluid_settings_setnum"};
    Function<decltype(&::fluid_settings_setint)> fluid_settings_setint{*this, "fluid_settings_setint"};
    Function<decltype(&::new_fluid_synth)> new_fluid_synth{*this, "new_fluid_synth"};
    Function<decltype(&::delete_fluid_synth)> delete_fluid_synth{*this, "delete_fluid_synth"};
    Function<decltype(&::fluid_synth_sfload)> fluid_synth_sfload{*this, "fluid_synth_sfload"};
    Function<decltype(&::fluid_synth_set_channel_type)> fluid_synth_set_channel_type{*this,
                                                                                     "fluid_synth_set_channel_type"};
    Function<decltype(&::fluid_synth_noteoff)> fluid_synth_noteoff{*this, "fluid_synth_noteoff"};
    Function<decltype(&::fluid_synth_noteon)> fluid_synth_noteon{*this, "fluid_synth_noteon"};
    Function<decltype(&::fluid_synth_key_pressure)> fluid_synth_key_pressure{*this, "fluid_synth_key_pressure"};
    Function<decltype(&::fluid_synth_cc)> fluid_synth_cc{*this, "fluid_synth_cc"};
    Function<decltype(&::fluid_synth_program_change)> fluid_synth_program_change{*this, "fluid_synth_program_change"};
    Function<decltype(&::fluid_synth_channel_pressure)> fluid_synth_channel_pressure{*this,
                                                                                     "fluid_synth_channel_pressure"};
    Function<decltype(&::fluid_synth_pitch_bend)> fluid_synth_pitch_bend{*this, "fluid_synth_pitch_bend"};
    Function<decltype(&::fluid_synth_all_notes_off)> fluid_synth_all_notes_off{*this, "fluid_synth_all_notes_off"};
    Function<decltype(&::fluid_synth_all_sounds_off)> fluid_synth_all_sounds_off{*this, "fluid_synth_all_sounds_off"};
    Function<decltype(&::fluid_synth_bank_select)> fluid_synth_bank_select{*this, "fluid_synth_bank_select"};
    Function<decltype(&::fluid_synth_set_gain)> fluid_synth_set_gain{*this, "fluid_synth_set_gain"};
    Function<decltype(&::fluid_synth_write_float)> fluid_synth_write_float{*this, "fluid_synth_write_float"};

    FluidLibrary() : LibraryFunctions(QStringLiteral("fluidsynth"), 3) {}
};

const FluidLibrary& Fluid()
{
    static const FluidLibrary library;
    return library;
}

} // namespace

QString MidiSynth::SoundFontPath()
{
    const QString names[] = {QStringLiteral("sounds/sf2/default-GM.sf2"), QStringLiteral("sounds/sf2/TimGM6mb.sf2")};
    for (const QString& name : names) {
        if (const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, name); !found.isEmpty())
            return found;
        // Where Debian's packages put them, also when the data folders are set elsewhere.
        if (const QString system = QStringLiteral("/usr/share/") + name; QFileInfo(system).isFile())
            return system;
    }
    return {};
}

std::unique_ptr<MidiSynth> MidiSynth::Create(const QString& soundFont, int32_t sampleRate, QString& error)
{
    if (!Fluid().Loaded()) {
        error = QStringLiteral("The MIDI synthesizer library could not be loaded.");
        return nullptr;
    }
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        Fluid().fluid_set_log_function(level, Quiet, nullptr);
    std::unique_ptr<MidiSynth> synth(new MidiSynth);
    synth->m_settings = Fluid().new_fluid_settings();
    if (synth->m_settings) {
        Fluid().fluid_settings_setnum(synth->m_settings, "synth.sample-rate", sampleRate);
        Fluid().fluid_settings_setint(synth->m_settings, "synth.midi-channels", kGroups * kChannelsPerGroup);
        Fluid().fluid_settings_setint(synth->m_settings, "synth.cpu-cores", 1);
        // A stopped tune falls silent at once, with no echo running on.
        Fluid().fluid_settings_setint(synth->m_settings, "synth.reverb.active", 0);
        Fluid().fluid_settings_setint(synth->m_settings, "synth.chorus.active", 0);
        synth->m_synth = Fluid().new_fluid_synth(synth->m_settings);
    }
    if (!synth->m_synth) {
        error = QStringLiteral("The MIDI synthesizer could not be made.");
        return nullptr;
    }
    if (Fluid().fluid_synth_sfload(synth->m_synth, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED) {
        error = QStringLiteral("The sound font %1 could not be loaded.").arg(soundFont);
        return nullptr;
    }
    for (int32_t group = 0; group < kGroups; ++group)
        Fluid().fluid_synth_set_channel_type(synth->m_synth, group * kChannelsPerGroup + kDrumChannel,
                                             CHANNEL_TYPE_DRUM);
    for (int32_t group = 0; group < kGroups; ++group)
        synth->Reset(group);
    return synth;
}

MidiSynth::~MidiSynth()
{
    if (m_synth)
        Fluid().delete_fluid_synth(m_synth);
    if (m_settings)
        Fluid().delete_fluid_settings(m_settings);
}

void MidiSynth::Send(int32_t group, uint8_t status, uint8_t data1, uint8_t data2)
{
    const int channel = group * kChannelsPerGroup + (status & 0x0F);
    switch (status & 0xF0) {
    case 0x80:
        Fluid().fluid_synth_noteoff(m_synth, channel, data1);
        break;
    case 0x90:
        Fluid().fluid_synth_noteon(m_synth, channel, data1, data2);
        break;
    case 0xA0:
        Fluid().fluid_synth_key_pressure(m_synth, channel, data1, data2);
        break;
    case 0xB0:
        Fluid().fluid_synth_cc(m_synth, channel, data1, data2);
        break;
    case 0xC0:
        Fluid().fluid_synth_program_change(m_synth, channel, data1);
        break;
    case 0xD0:
        Fluid().fluid_synth_channel_pressure(m_synth, channel, data1);
        break;
    default:
        Fluid().fluid_synth_pitch_bend(m_synth, channel, data1 | (data2 << 7));
        break;
    }
}

void MidiSynth::NotesOff(int32_t group)
{
    for (int32_t n = 0; n < kChannelsPerGroup; ++n)
        Fluid().fluid_synth_all_notes_off(m_synth, group * kChannelsPerGroup + n);
}

void MidiSynth::Reset(int32_t group)
{
    for (int32_t n = 0; n < kChannelsPerGroup; ++n) {
        const int channel = group * kChannelsPerGroup + n;
        Fluid().fluid_synth_all_sounds_off(m_synth, channel);
        Fluid().fluid_synth_cc(m_synth, channel, kResetControllers, 0);
        Fluid().fluid_synth_pitch_bend(m_synth, channel, 0x2000);
        Fluid().fluid_synth_bank_select(m_synth, channel, n == kDrumChannel ? kDrumBank : 0);
        Fluid().fluid_synth_program_change(m_synth, channel, 0);
    }
}

void MidiSynth::SetLevel(int32_t hundredthsOfDecibel)
{
    Fluid().fluid_synth_set_gain(m_synth, float(kBaseGain * std::pow(10.0, hundredthsOfDecibel / 2000.0)));
}

void MidiSynth::Render(float* frames, int32_t count)
{
    m_block.resize(size_t(2 * count));
    Fluid().fluid_synth_write_float(m_synth, count, m_block.data(), 0, 2, m_block.data(), 1, 2);
    for (size_t n = 0; n < m_block.size(); ++n)
        frames[n] += m_block[n];
}

} // namespace sound
