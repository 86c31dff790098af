// The sound commands run in scripts, heard through a buffer in place of a
// sound card: the built-in tunes and the tunes and sounds a script supplies
// play for their length and stop, and bad input gives its error.

#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"
#include "sound/ScriptSound.h"

#include "../script/SimpleRun.h"
#include "BufferOutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using soundtest::BufferOutput;

namespace {

QByteArray BuiltInTune(int number)
{
    QFile resource(QStringLiteral(":/sound/MID/%1.mid").arg(number));
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

// The bytes as a nested hexadecimal command.
QString Data(const QByteArray& bytes) { return QStringLiteral("(H %1)").arg(QString::fromLatin1(bytes.toHex())); }

int32_t Status(clsScriptProcessor& processor, const QString& script) { return RunSimple(processor, script).status; }

struct SoundRun {
    BufferOutput output;
    clsScriptProcessor processor;
    explicit SoundRun(bool freeRunning = false) : output(freeRunning) {}
    sound::ScriptSound& Sound() { return static_cast<clsScriptCommandServices&>(processor).Sound(); }
    // The tune the last tune command started.
    int16_t CurrentTune()
    {
        for (int16_t identifier = 1; identifier < 100; ++identifier) {
            if (Sound().Midi()->State(identifier) == sound::clsDirectMusic8::StatePlaying &&
                Sound().Midi()->CurrentTimeTicks(identifier) == 0)
                return identifier;
        }
        return 0;
    }
};

} // namespace

TEST(SoundCommandsTest, AScriptPlaysABuiltInTuneAndAWaveUntilStopped)
{
    SKIP_WITHOUT_SOUND_FONT();
    SoundRun run;
    ASSERT_EQ(Status(run.processor,
                     QStringLiteral("<SUCCESS><SOUND PLAYWAV ") + Data(soundtest::SineWave(2.0)) + QStringLiteral(">")),
              0);
    sound::clsDirectMusic8& midi = *run.Sound().Midi();
    const double tuneLength = midi.PlayLengthTicks(1);
    ASSERT_GT(tuneLength, 0);
    run.output.RenderSeconds(1.0);
    EXPECT_GT(run.output.Peak(0.0, 1.0), 0.3f) << "the tune and the sound together";
    EXPECT_GT(run.Sound().MidiPercentDone(), 50.0);
    EXPECT_LT(run.Sound().MidiPercentDone(), 90.0);

    EXPECT_EQ(Status(run.processor, QStringLiteral("<SOUND STOPMID><SOUND stopwav>")), 0);
    run.output.RenderSeconds(0.5);
    EXPECT_LT(run.output.Peak(1.05, 1.5), 0.001f) << "sound after both were stopped";
    EXPECT_FALSE(run.Sound().MidiPlaying());
}

TEST(SoundCommandsTest, TuneNumbersAndTheirBounds)
{
    SKIP_WITHOUT_SOUND_FONT();
    SoundRun run;
    const struct {
        const char* script;
        int32_t status;
        int tune; // the built-in tune that plays, 0 for none
    } cases[] = {
        {"<SUCCESS>", 0, 200}, {"<SUCCESS 8>", 0, 208}, {"<SUCCESS 9>", script::ErrAboveMaximum, 0},
        {"<FAILURE>", 0, 300}, {"<FAILURE 1>", 0, 301}, {"<FAILURE 3>", script::ErrAboveMaximum, 0},
        {"<MYSTERY>", 0, 100}, {"<SHOCKED>", 0, 102},   {"<MYSTERY 1>", script::ErrTooManyParameters, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Status(run.processor, QStringLiteral("<SOUND CLEARMID>")), 0);
        EXPECT_EQ(Status(run.processor, QString::fromLatin1(c.script)), c.status) << c.script;
        if (c.tune == 0) {
            EXPECT_EQ(run.CurrentTune(), 0) << c.script;
            continue;
        }
        // The tune that plays is the one of that number: the same length, and it tells its number.
        QString error;
        const auto expected = sound::ReadMidiFile(BuiltInTune(c.tune), error);
        const sound::clsDirectMusic8& midi = *run.Sound().Midi();
        const int16_t tune = run.CurrentTune();
        EXPECT_EQ(midi.PlayLengthTicks(tune), double(expected->lengthTicks)) << c.script;
        EXPECT_EQ(midi.ResourceName(tune), QString::number(c.tune)) << c.script;
        EXPECT_EQ(midi.FilePath(tune), QCoreApplication::applicationFilePath()) << c.script;
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d\\.\\d$")).match(midi.PlayLengthSeconds(tune)).hasMatch())
            << c.script << " " << midi.PlayLengthSeconds(tune).toStdString();
    }
}

TEST(SoundCommandsTest, BuiltInTunesLoadOnceAndAgainAfterClearing)
{
    SKIP_WITHOUT_SOUND_FONT();
    SoundRun run;
    ASSERT_EQ(Status(run.processor, QStringLiteral("<MYSTERY><MYSTERY>")), 0);
    EXPECT_EQ(run.Sound().Midi()->State(2), sound::clsDirectMusic8::StateEmpty) << "one load for both";
    // After clearing, identifier 1 names a tune of the script's, never the old tune.
    ASSERT_EQ(Status(run.processor, QStringLiteral("<SOUND CLEARMID><SOUND PLAYMID ") + Data(BuiltInTune(208)) +
                                        QStringLiteral("><SOUND STOPMID><MYSTERY>")),
              0);
    EXPECT_EQ(run.Sound().Midi()->State(1), sound::clsDirectMusic8::StateStopped);
    EXPECT_EQ(run.Sound().Midi()->State(2), sound::clsDirectMusic8::StatePlaying);
    // A tune the script supplied is no built-in one, whatever its bytes.
    EXPECT_EQ(run.Sound().Midi()->ResourceName(1), QString());
    EXPECT_GT(run.Sound().Midi()->PlayLengthSeconds(1).toDouble(), 0) << "its length in plain seconds";
    EXPECT_EQ(run.Sound().Midi()->ResourceName(2), QStringLiteral("100"));
}

TEST(SoundCommandsTest, BadInputGivesItsError)
{
    SKIP_WITHOUT_SOUND_FONT();
    SoundRun run;
    QByteArray damagedHeader = BuiltInTune(100);
    damagedHeader[12] = char(0xE7); // a time division in frames a second
    const struct {
        QString script;
        int32_t status;
    } cases[] = {
        {QStringLiteral("<SOUND HUSH>"), 0},
        {QStringLiteral("<SOUND 'HUSH'>"), script::ErrWrongParameterType},
        {QStringLiteral("<SOUND 'PLAYMID'>"), script::ErrWrongParameterType},
        {QStringLiteral("<SOUND PLAYMID>"), script::ErrWrongParameterType},
        {QStringLiteral("<SOUND PLAYWAV>"), script::ErrWrongParameterType},
        {QStringLiteral("<SOUND>"), script::ErrNotEnoughParameters},
        {QStringLiteral("<SOUND PLAYMID ") + Data(damagedHeader) + QStringLiteral(">"), script::ErrMalformedParameter},
        {QStringLiteral("<SOUND PLAYMID 'not a tune'>"), script::ErrMalformedParameter},
        {QStringLiteral("<SOUND PLAYWAV ") + Data(soundtest::SineWave(0.1).left(40)) + QStringLiteral(">"),
         script::ErrMalformedParameter},
        {QStringLiteral("<SOUND PLAYWAV ") + Data(BuiltInTune(100)) + QStringLiteral(">"),
         script::ErrMalformedParameter},
        {QStringLiteral("<SOUND VOLMID 101>"), script::ErrAboveMaximum},
        {QStringLiteral("<SOUND TEMPO 1001>"), script::ErrAboveMaximum},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Status(run.processor, c.script), c.status) << c.script.left(60).toStdString();
    EXPECT_EQ(run.output.messages.size(), 2) << "each damaged tune is reported to the user";
    EXPECT_EQ(run.Sound().Midi()->State(1), sound::clsDirectMusic8::StateEmpty) << "nothing was loaded";
}

TEST(SoundCommandsTest, VolumeAndTempoTakeTheirDefaults)
{
    SKIP_WITHOUT_SOUND_FONT();
    SoundRun run;
    sound::ScriptSound& sound = run.Sound();
    ASSERT_EQ(Status(run.processor, QStringLiteral("<SOUND VOLMID 40><SOUND TEMPO 0>")), 0);
    EXPECT_EQ(sound.Midi()->Volume(), 40);
    EXPECT_FLOAT_EQ(sound.Midi()->TempoModifier(), 1.0f);
    ASSERT_EQ(Status(run.processor, QStringLiteral("<SOUND VOLMID><SOUND TEMPO>")), 0);
    EXPECT_EQ(sound.Midi()->Volume(), 85);
    EXPECT_FLOAT_EQ(sound.Midi()->TempoModifier(), 100.0f);

    ASSERT_EQ(Status(run.processor, QStringLiteral("<SOUND PLAYWAV ") + Data(soundtest::SineWave(0.1)) +
                                        QStringLiteral("><SOUND VOLWAV 10>")),
              0);
    EXPECT_EQ(sound.Wave()->Volume(1), -2000);
    ASSERT_EQ(Status(run.processor, QStringLiteral("<SOUND VOLWAV>")), 0);
    EXPECT_EQ(sound.Wave()->Volume(1), sound::WaveAttenuation(85));
}

TEST(SoundCommandsTest, WaitmidWaitsForTheEndOfTheTune)
{
    SKIP_WITHOUT_SOUND_FONT();
    SoundRun run(true);
    EXPECT_EQ(Status(run.processor, QStringLiteral("<SOUND WAITMID>")), 0) << "no tune: at once";
    const double start = run.output.Seconds();
    ASSERT_EQ(Status(run.processor, QStringLiteral("<SUCCESS><SOUND WAITMID>")), 0);
    sound::clsDirectMusic8& midi = *run.Sound().Midi();
    EXPECT_EQ(midi.CurrentTimeTicks(1), int32_t(midi.PlayLengthTicks(1)));
    QString error;
    const double seconds = midi.PlayLengthTicks(1) / sound::kTicksPerQuarter * 60.0 /
                           sound::ReadMidiFile(BuiltInTune(200), error)->BeatsPerMinuteAt(0);
    EXPECT_GE(run.output.Seconds() - start, seconds) << "the wait lasted the tune";
    EXPECT_LT(run.output.Seconds() - start, seconds + 0.2) << "and ended with it";

    // A stopped tune never reaches its end: the wait ends with it.
    EXPECT_EQ(Status(run.processor, QStringLiteral("<SUCCESS 4><SOUND STOPMID><SOUND WAITMID>")), 0);

    // The user cancels a little way into the tune.
    const double cancelAt = run.output.Seconds() + 0.3;
    QObject::connect(&run.processor, &clsScriptProcessor::IdleCheck,
                     [&run, cancelAt](bool& cancel) { cancel = run.output.Seconds() > cancelAt; });
    EXPECT_EQ(Status(run.processor, QStringLiteral("<SUCCESS 7><SOUND WAITMID>")), script::ErrCanceled);
    EXPECT_TRUE(run.Sound().MidiPlaying()) << "cancelled before the end";
}
