// The WAV and MIDI players, heard through a buffer in place of a sound card:
// their tables of identifiers, their states, and that what plays sounds for
// as long as it should and no longer.

#include "sound/ScriptSound.h"
#include "sound/clsDirectMusic8.h"
#include "sound/clsDirectSound8.h"

#include "BufferOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace sound;
using soundtest::BufferOutput;

namespace {

QByteArray BuiltInTune(int number)
{
    QFile resource(QStringLiteral(":/sound/MID/%1.mid").arg(number));
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

// Seconds the tune lasts at its own tempo.
double TuneSeconds(const clsDirectMusic8& player, int16_t identifier, const QByteArray& bytes)
{
    QString error;
    const double beatsPerMinute = ReadMidiFile(bytes, error)->BeatsPerMinuteAt(0);
    return player.PlayLengthTicks(identifier) / kTicksPerQuarter * 60.0 / beatsPerMinute;
}

struct MidiFixture {
    BufferOutput output;
    clsDirectMusic8 player;
    MidiFixture() { player.Initialize(nullptr); }
    int16_t Load(const QByteArray& bytes)
    {
        int16_t identifier = -1;
        EXPECT_TRUE(player.MIDI_LoadData(bytes, identifier));
        return identifier;
    }
};

} // namespace

TEST(MidiPlayerTest, ATunePlaysForItsLengthAndStopSilencesIt)
{
    SKIP_WITHOUT_SOUND_FONT();
    MidiFixture f;
    const QByteArray bytes = BuiltInTune(200);
    const int16_t tune = f.Load(bytes);
    const double seconds = TuneSeconds(f.player, tune, bytes);
    ASSERT_GT(seconds, 1.0);

    f.player.MIDI_Play(tune);
    f.output.RenderSeconds(seconds * 0.97);
    EXPECT_EQ(f.player.State(tune), clsDirectMusic8::StatePlaying);
    EXPECT_LT(f.player.CurrentTimeTicks(tune), f.player.PlayLengthTicks(tune)) << "still short of its end";
    for (double at = 0; at + 0.25 < seconds * 0.97; at += 0.25)
        EXPECT_GT(f.output.Peak(at, at + 0.25), 0.01f) << "silent at " << at << " s";
    f.output.RenderSeconds(seconds * 0.06);
    EXPECT_EQ(f.player.CurrentTimeTicks(tune), int32_t(f.player.PlayLengthTicks(tune))) << "played to its end";
    EXPECT_EQ(f.player.State(tune), clsDirectMusic8::StatePlaying) << "an ended tune keeps its state";

    f.player.MIDI_Play(tune);
    f.output.RenderSeconds(0.5);
    const double stoppedAt = f.output.Seconds();
    EXPECT_GT(f.output.Peak(stoppedAt - 0.25, stoppedAt), 0.01f);
    f.player.MIDI_Stop(tune);
    f.output.RenderSeconds(0.5);
    EXPECT_LT(f.output.Peak(stoppedAt + 0.05, stoppedAt + 0.5), 0.001f) << "sound after stop";
    EXPECT_EQ(f.player.CurrentTimeTicks(tune), 0);
}

TEST(MidiPlayerTest, PauseResumesWhereItWasAndLoopingRepeats)
{
    SKIP_WITHOUT_SOUND_FONT();
    MidiFixture f;
    const QByteArray bytes = BuiltInTune(100);
    const int16_t tune = f.Load(bytes);
    const double seconds = TuneSeconds(f.player, tune, bytes);

    f.player.MIDI_Play(tune);
    f.output.RenderSeconds(seconds / 2);
    f.player.MIDI_Pause(tune);
    const int32_t paused = f.player.CurrentTimeTicks(tune);
    EXPECT_NEAR(paused, f.player.PlayLengthTicks(tune) / 2, f.player.PlayLengthTicks(tune) / 20);
    f.output.RenderSeconds(0.2);
    EXPECT_EQ(f.player.CurrentTimeTicks(tune), paused);
    f.player.MIDI_Play(tune);
    f.output.RenderSeconds(0.1);
    EXPECT_GT(f.player.CurrentTimeTicks(tune), paused) << "resumed where it paused";

    f.player.MIDI_Stop(tune);
    f.player.SetLoopPlay(tune, true);
    f.player.MIDI_Play(tune);
    EXPECT_GE(f.player.CurrentTimeTicks(tune), paused) << "a stop keeps the paused start";
    f.output.RenderSeconds(seconds * 1.5);
    EXPECT_LT(f.player.CurrentTimeTicks(tune), f.player.PlayLengthTicks(tune));
    EXPECT_GT(f.output.Peak(f.output.Seconds() - 0.5, f.output.Seconds()), 0.01f) << "a looping tune goes on";
}

TEST(MidiPlayerTest, IdentifiersAreNotReusedUntilEverythingIsCleared)
{
    SKIP_WITHOUT_SOUND_FONT();
    MidiFixture f;
    const QByteArray bytes = BuiltInTune(102);
    EXPECT_EQ(f.Load(bytes), 1);
    EXPECT_EQ(f.Load(bytes), 2);
    f.player.SetLoopPlay(2, true);
    EXPECT_TRUE(f.player.MIDI_Clear(1));
    EXPECT_FALSE(f.player.MIDI_Play(1));
    EXPECT_TRUE(f.player.LoopPlay(2)) << "the other tune keeps its identifier and fields";
    EXPECT_EQ(f.Load(bytes), 3);
    EXPECT_TRUE(f.player.MIDI_ClearAll());
    EXPECT_FALSE(f.player.MIDI_ClearAll());
    EXPECT_EQ(f.Load(bytes), 1);
}

TEST(MidiPlayerTest, ATuneTellsWhereItCameFromItsTempoSignatureAndTimes)
{
    SKIP_WITHOUT_SOUND_FONT();
    MidiFixture f;
    const QByteArray bytes = BuiltInTune(200);
    QString error;
    const std::optional<MidiTune> music = ReadMidiFile(bytes, error);
    ASSERT_TRUE(music);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tune.mid"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    int16_t tune = -1;
    ASSERT_TRUE(f.player.MIDI_LoadFile(QStringLiteral("  ") + path + QStringLiteral(" "), tune));
    EXPECT_EQ(f.player.FilePath(tune), path);
    EXPECT_EQ(f.player.ResourceName(tune), QString());
    const double tempo = std::nearbyint(music->BeatsPerMinuteAt(music->lengthTicks - 1) * 100) / 100;
    EXPECT_FLOAT_EQ(f.player.Tempo(tune), float(tempo));
    EXPECT_EQ(f.player.TimeSignature(tune), QStringLiteral("%1/%2").arg(music->beatsPerMeasure).arg(music->beatUnit));
    const double seconds = double(music->lengthTicks) / kTicksPerQuarter * 60.0 / double(float(tempo));
    EXPECT_NEAR(f.player.PlayLengthSeconds(tune).toDouble(), seconds, 1e-9);
    EXPECT_EQ(f.player.CurrentTimeSecs(tune), QStringLiteral("00:00.0")) << "loaded, not playing";
    EXPECT_EQ(f.player.StartPosition(tune), 0);

    const auto start = int32_t(music->lengthTicks / 2);
    f.player.SetStartPosition(tune, start);
    f.player.MIDI_Play(tune);
    f.output.RenderSeconds(0.1);
    const int32_t ticks = f.player.CurrentTimeTicks(tune);
    EXPECT_GT(ticks, start) << "it began at the start position";
    EXPECT_NEAR(f.player.CurrentTimeSecs(tune).toDouble(),
                double(ticks) / kTicksPerQuarter * 60.0 / double(float(tempo)), 0.01);

    int16_t builtIn = -1;
    ASSERT_TRUE(f.player.MIDI_LoadData(bytes, builtIn, QStringLiteral("200")));
    EXPECT_EQ(f.player.ResourceName(builtIn), QStringLiteral("200"));
    EXPECT_EQ(f.player.FilePath(builtIn), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d\\.\\d$"))
                    .match(f.player.PlayLengthSeconds(builtIn))
                    .hasMatch())
        << f.player.PlayLengthSeconds(builtIn).toStdString();
    EXPECT_EQ(f.player.CurrentTimeSecs(99), QString()) << "no such tune";
}

TEST(MidiPlayerTest, VolumeAndTempoKeepTheirScales)
{
    SKIP_WITHOUT_SOUND_FONT();
    MidiFixture f;
    EXPECT_EQ(f.player.Volume(), 50);
    for (const int32_t volume : {0, 1, 49, 85, 100})
        EXPECT_EQ((f.player.SetVolume(volume), f.player.Volume()), volume);
    const struct {
        float set, read;
    } tempos[] = {{0, 1}, {0.5f, 1}, {100, 100}, {250, 250}, {5000, 1000}};
    for (const auto& c : tempos)
        EXPECT_FLOAT_EQ((f.player.SetTempoModifier(c.set), f.player.TempoModifier()), c.read) << c.set;

    // Twice the speed ends the tune in half its time.
    const QByteArray bytes = BuiltInTune(200);
    const int16_t tune = f.Load(bytes);
    f.player.SetTempoModifier(200);
    f.player.MIDI_Play(tune);
    f.output.RenderSeconds(TuneSeconds(f.player, tune, bytes) * 0.52);
    EXPECT_EQ(f.player.CurrentTimeTicks(tune), int32_t(f.player.PlayLengthTicks(tune)));
}

TEST(MidiPlayerTest, DamagedOrMissingFilesAddNothing)
{
    SKIP_WITHOUT_SOUND_FONT();
    MidiFixture f;
    QTemporaryDir folder;
    const QString damaged = folder.filePath(QStringLiteral("damaged.mid"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(BuiltInTune(100).left(30));
    file.close();

    int16_t identifier = 0;
    EXPECT_FALSE(f.player.MIDI_LoadFile(folder.filePath(QStringLiteral("missing.mid")), identifier));
    EXPECT_EQ(identifier, -1);
    EXPECT_TRUE(f.output.messages.isEmpty()) << "a missing file is no error to show";
    EXPECT_FALSE(f.player.MIDI_LoadFile(damaged, identifier));
    EXPECT_EQ(identifier, -1);
    ASSERT_EQ(f.output.messages.size(), 1);
    EXPECT_TRUE(f.output.messages[0].startsWith(QStringLiteral(
        "  Initialization Error|The following error occurred while trying to load the specified MIDI file:")));

    file.setFileName(folder.filePath(QStringLiteral("good.mid")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(BuiltInTune(100));
    file.close();
    EXPECT_TRUE(f.player.MIDI_LoadFile(QLatin1Char(' ') + file.fileName() + QLatin1Char(' '), identifier));
    EXPECT_EQ(identifier, 1) << "the failed loads took no identifier";
}

TEST(MidiPlayerTest, ABareNameIsLoadedFromTheDefaultDirectory)
{
    SKIP_WITHOUT_SOUND_FONT();
    MidiFixture f;
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("tune.mid")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(BuiltInTune(100));
    file.close();

    EXPECT_EQ(f.player.DefaultDirectory(), QDir::currentPath() + u'/') << "the folder the program started in";
    f.player.SetDefaultDirectory(QStringLiteral("  ") + folder.path() + QStringLiteral(" "));
    EXPECT_EQ(f.player.DefaultDirectory(), folder.path() + u'/');
    f.player.SetDefaultDirectory(folder.path() + u'/');
    EXPECT_EQ(f.player.DefaultDirectory(), folder.path() + u'/') << "no second separator";

    int16_t identifier = -1;
    ASSERT_TRUE(f.player.MIDI_LoadFile(QStringLiteral(" tune.mid "), identifier));
    EXPECT_EQ(f.player.FilePath(identifier), QStringLiteral("tune.mid")) << "the name as given, trimmed";

    f.player.SetDefaultDirectory(QStringLiteral("   "));
    EXPECT_EQ(f.player.DefaultDirectory(), QStringLiteral("/"));
    EXPECT_FALSE(f.player.MIDI_LoadFile(QStringLiteral("tune.mid"), identifier)) << "no longer where it looks";
    EXPECT_TRUE(f.player.MIDI_LoadFile(file.fileName(), identifier)) << "a path is taken as it stands";

    clsDirectMusic8 uninitialized;
    uninitialized.SetDefaultDirectory(folder.path());
    EXPECT_EQ(uninitialized.DefaultDirectory(), QString());
}

// Identifiers are 16-bit and are not given again until the table is emptied:
// the load after the last one fails instead of giving one that names no entry.
TEST(SoundPlayersTest, ALoadPastTheLastIdentifierFailsUntilEverythingIsCleared)
{
    BufferOutput output;
    clsDirectSound8 wave;
    wave.Initialize();
    const QByteArray sine = soundtest::SineWave(0.01);
    int16_t identifier = -1;
    for (int32_t load = 1; load <= 32767; ++load) {
        ASSERT_TRUE(wave.Wave_LoadData(sine, identifier)) << load;
        ASSERT_TRUE(wave.Wave_Clear(identifier));
    }
    EXPECT_FALSE(wave.Wave_LoadData(sine, identifier));
    EXPECT_EQ(identifier, -1);
    EXPECT_TRUE(output.messages.isEmpty()) << "a WAV load fails without a message";
    wave.Wave_ClearAll();
    EXPECT_TRUE(wave.Wave_LoadData(sine, identifier));
    EXPECT_EQ(identifier, 1);

    if (MidiSynth::SoundFontPath().isEmpty())
        GTEST_SKIP() << "no General MIDI sound font for the MIDI player";
    MidiFixture f;
    const QByteArray tune = BuiltInTune(102);
    for (int32_t load = 1; load <= 32767; ++load) {
        ASSERT_TRUE(f.player.MIDI_LoadData(tune, identifier)) << load;
        ASSERT_TRUE(f.player.MIDI_Clear(identifier));
    }
    EXPECT_FALSE(f.player.MIDI_LoadData(tune, identifier));
    EXPECT_EQ(identifier, -1);
    ASSERT_EQ(f.output.messages.size(), 1);
    EXPECT_TRUE(f.output.messages[0].contains(QStringLiteral("Error Number = 6\nError Description = Overflow")))
        << f.output.messages[0].toStdString();
    f.player.MIDI_ClearAll();
    EXPECT_EQ(f.Load(tune), 1);
}

TEST(MidiPlayerTest, BeforeInitializeNothingLoads)
{
    SKIP_WITHOUT_SOUND_FONT();
    BufferOutput output;
    clsDirectMusic8 player;
    int16_t identifier = 0;
    EXPECT_FALSE(player.MIDI_LoadData(BuiltInTune(100), identifier));
    EXPECT_EQ(identifier, -1);
    EXPECT_EQ(player.Volume(), 0);
    EXPECT_FLOAT_EQ(player.TempoModifier(), 0);
    EXPECT_EQ(output.opened, 0);
}

TEST(WavePlayerTest, ASoundPlaysForItsLengthAndStopSilencesIt)
{
    BufferOutput output;
    clsDirectSound8 player;
    player.Initialize();
    int16_t sound = -1;
    ASSERT_TRUE(player.Wave_LoadData(soundtest::SineWave(0.5), sound));
    player.Wave_Play(sound);
    output.RenderSeconds(0.7);
    for (double at = 0; at < 0.5; at += 0.1)
        EXPECT_NEAR(output.Peak(at, at + 0.1), 0.5f, 0.02f) << at;
    EXPECT_EQ(output.Peak(0.51, 0.7), 0.0f) << "sound past the end";

    player.SetVolume(sound, -2000);
    player.Wave_Play(sound);
    output.RenderSeconds(0.2);
    EXPECT_NEAR(output.Peak(0.7, 0.9), 0.05f, 0.005f) << "-20 dB is a tenth";
    player.Wave_Stop(sound);
    output.RenderSeconds(0.2);
    EXPECT_EQ(output.Peak(0.9, 1.1), 0.0f);

    player.Wave_Play(sound);
    output.RenderSeconds(0.1);
    player.Wave_Pause(sound);
    output.RenderSeconds(0.1);
    player.Wave_Play(sound);
    output.RenderSeconds(0.45);
    // Paused 0.1 s in, it has 0.4 s left from 1.3 s on.
    EXPECT_GT(output.Peak(1.6, 1.69), 0.0f) << "a paused sound goes on from where it was";
    EXPECT_EQ(output.Peak(1.71, 1.75), 0.0f);
}

TEST(WavePlayerTest, VolumeTableAndIdentifiers)
{
    BufferOutput output;
    clsDirectSound8 player;
    int16_t sound = 0;
    EXPECT_FALSE(player.Wave_LoadData(soundtest::SineWave(0.1), sound)) << "before Initialize";
    EXPECT_EQ(sound, -1);
    player.Initialize();
    ASSERT_TRUE(player.Wave_LoadData(soundtest::SineWave(0.1), sound));
    const struct {
        int32_t set, read;
    } volumes[] = {{-4000, -4000}, {-4001, -10000}, {-100, -100}, {100, -100}, {0, 0}};
    for (const auto& c : volumes)
        EXPECT_EQ((player.SetVolume(sound, c.set), player.Volume(sound)), c.read) << c.set;

    EXPECT_FALSE(player.Wave_LoadData("RIFF", sound));
    EXPECT_EQ(sound, -1);
    ASSERT_TRUE(player.Wave_LoadData(soundtest::SineWave(0.1), sound));
    EXPECT_EQ(sound, 2);
    player.SetLoopPlay(2, true);
    EXPECT_TRUE(player.Wave_Clear(1));
    EXPECT_TRUE(player.LoopPlay(2));
    ASSERT_TRUE(player.Wave_LoadData(soundtest::SineWave(0.1), sound));
    EXPECT_EQ(sound, 3);
    EXPECT_TRUE(player.Wave_ClearAll());
    ASSERT_TRUE(player.Wave_LoadData(soundtest::SineWave(0.1), sound));
    EXPECT_EQ(sound, 1);

    const struct {
        int32_t volume, attenuation;
    } scale[] = {{100, 0}, {85, -141}, {50, -602}, {1, -4000}, {0, -10000}};
    for (const auto& c : scale)
        EXPECT_EQ(WaveAttenuation(c.volume), c.attenuation) << c.volume;
}

TEST(ScriptSoundTest, WithoutASoundCardTheUserIsToldOnceAndNothingPlays)
{
    platform::AudioOutputFactory previous = platform::SetAudioOutputFactory({});
    QStringList messages;
    platform::MessageBoxHandler previousBoxes =
        platform::SetMessageBoxHandler([&messages](const platform::MessageRequest& request) {
            messages.append(request.title);
            return int(platform::vbOK);
        });
    ScriptSound sound;
    sound.InitSound();
    sound.InitSound();
    EXPECT_FALSE(sound.PlayWaveData(soundtest::SineWave(0.1)));
    EXPECT_FALSE(sound.PlayMidiData(BuiltInTune(100)));
    sound.PlayBuiltInTune(100);
    EXPECT_FALSE(sound.MidiPlaying());
    EXPECT_TRUE(messages.contains(QStringLiteral("  Sound Initialize Error")));
    EXPECT_EQ(messages.count(QStringLiteral("  Sound Initialize Error")), 1);
    platform::SetMessageBoxHandler(std::move(previousBoxes));
    platform::SetAudioOutputFactory(std::move(previous));
}
