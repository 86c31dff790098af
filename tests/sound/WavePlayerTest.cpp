// The WAV player's per-sound properties and its choice of sound output, heard
// through buffers in place of sound cards.

#include "sound/clsDirectSound8.h"

#include "BufferOutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sound;
using soundtest::BufferOutput;

namespace {

struct WaveFixture {
    BufferOutput output;
    clsDirectSound8 player;
    WaveFixture() { player.Initialize(); }
    // A sine tone of 8000 frames a second, two bytes a frame.
    int16_t Load(double seconds, double amplitude = 0.5)
    {
        int16_t identifier = -1;
        EXPECT_TRUE(player.Wave_LoadData(soundtest::SineWave(seconds, 8000, amplitude), identifier));
        return identifier;
    }
};

} // namespace

TEST(WavePropertiesTest, FrequencySetsHowLongTheSoundLasts)
{
    WaveFixture f;
    const int16_t sound = f.Load(0.5);
    EXPECT_EQ(f.player.Frequency(sound), 8000);
    const struct {
        int32_t set, read;
        double seconds;
    } cases[] = {{16000, 16000, 0.25}, {99, 16000, 0.25}, {200001, 16000, 0.25}, {4000, 4000, 1.0}, {0, 8000, 0.5}};
    for (const auto& c : cases) {
        f.player.SetFrequency(sound, c.set);
        EXPECT_EQ(f.player.Frequency(sound), c.read) << c.set;
        const double start = f.output.Seconds();
        f.player.Wave_Play(sound);
        f.output.RenderSeconds(1.2);
        EXPECT_GT(f.output.Peak(start + c.seconds - 0.03, start + c.seconds - 0.01), 0.3f) << c.set;
        EXPECT_EQ(f.output.Peak(start + c.seconds + 0.01, start + 1.2), 0.0f) << c.set;
    }
}

TEST(WavePropertiesTest, PanTakesTheOtherSideDown)
{
    WaveFixture f;
    const int16_t sound = f.Load(0.2);
    f.player.SetLoopPlay(sound, true);
    f.player.Wave_Play(sound);
    const struct {
        int32_t set, read;
        float left, right;
    } cases[] = {{0, 0, 0.5f, 0.5f},           {-2000, -2000, 0.5f, 0.05f}, {2000, 2000, 0.05f, 0.5f},
                 {-10000, -10000, 0.5f, 0.0f}, {10000, 10000, 0.0f, 0.5f},  {10001, 10000, 0.0f, 0.5f}};
    for (const auto& c : cases) {
        f.player.SetPan(sound, c.set);
        EXPECT_EQ(f.player.Pan(sound), c.read) << c.set;
        const double start = f.output.Seconds();
        f.output.RenderSeconds(0.1);
        EXPECT_NEAR(f.output.Peak(start, start + 0.1, BufferOutput::Left), c.left, 0.01f) << c.set;
        EXPECT_NEAR(f.output.Peak(start, start + 0.1, BufferOutput::Right), c.right, 0.01f) << c.set;
    }
}

TEST(WavePropertiesTest, PositionIsTheCursorInBytesOfTheData)
{
    WaveFixture f;
    const int16_t sound = f.Load(0.5);
    EXPECT_EQ(f.player.Position(sound), 0);
    f.player.Wave_Play(sound);
    f.output.RenderSeconds(0.25);
    EXPECT_NEAR(f.player.Position(sound), 4000, 4) << "a quarter second of 8000 two-byte frames";
    f.player.Wave_Pause(sound);

    const struct {
        int32_t set, read;
    } cases[] = {{6000, 6000}, {7999, 7998}, {8000, 7998}, {-2, 7998}, {6000, 6000}};
    for (const auto& c : cases)
        EXPECT_EQ((f.player.SetPosition(sound, c.set), f.player.Position(sound)), c.read) << c.set;

    // Paused at 6000 bytes, the last eighth of a second is left to play.
    const double start = f.output.Seconds();
    f.player.Wave_Play(sound);
    f.output.RenderSeconds(0.3);
    EXPECT_GT(f.output.Peak(start + 0.1, start + 0.12), 0.3f);
    EXPECT_EQ(f.output.Peak(start + 0.13, start + 0.3), 0.0f);
    EXPECT_EQ(f.player.Position(sound), 0) << "played to its end, the cursor is back at the start";
    EXPECT_EQ(f.player.Position(99), 0);
}

TEST(WavePropertiesTest, StatusTellsOnlyASoundThatPlaysOnce)
{
    WaveFixture f;
    const int16_t sound = f.Load(0.2);
    const struct {
        const char* what;
        void (*act)(clsDirectSound8&, int16_t);
        const char* status;
    } cases[] = {
        {"loaded", [](clsDirectSound8&, int16_t) {}, ""},
        {"playing", [](clsDirectSound8& p, int16_t s) { p.Wave_Play(s); }, "Playing"},
        {"paused", [](clsDirectSound8& p, int16_t s) { p.Wave_Pause(s); }, ""},
        {"stopped", [](clsDirectSound8& p, int16_t s) { p.Wave_Stop(s); }, ""},
        {"looping",
         [](clsDirectSound8& p, int16_t s) {
             p.SetLoopPlay(s, true);
             p.Wave_Play(s);
         },
         ""},
        {"once more",
         [](clsDirectSound8& p, int16_t s) {
             p.SetLoopPlay(s, false);
             p.Wave_Play(s);
         },
         "Playing"},
    };
    for (const auto& c : cases) {
        c.act(f.player, sound);
        EXPECT_EQ(f.player.Status(sound).toStdString(), c.status) << c.what;
    }
    f.output.RenderSeconds(0.3);
    EXPECT_EQ(f.player.Status(sound), QString()) << "played to its end";
    EXPECT_EQ(f.player.State(sound), clsDirectSound8::StatePlaying);
    EXPECT_EQ(f.player.Status(99), QString());
}

TEST(WavePropertiesTest, SoundsKnowWhereTheyCameFrom)
{
    WaveFixture f;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("tone.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(soundtest::SineWave(0.1));
    file.close();
    const QString program = QCoreApplication::applicationFilePath();

    const struct {
        const char* what;
        bool loads;
        QString filePath, resourceName;
    } cases[] = {
        {"file", true, path, {}},
        {"own resource", true, {}, QStringLiteral("tone")},
        {"resource of the program's file", true, program, QStringLiteral("tone")},
        {"missing resource", false, {}, QStringLiteral("none")},
        {"resource of another module", false, path, QStringLiteral("tone")},
        {"missing module", false, folder.filePath(QStringLiteral("gone.so")), QStringLiteral("tone")},
    };
    for (const auto& c : cases) {
        int16_t sound = 0;
        const bool loaded = c.resourceName.isEmpty()
                                ? f.player.Wave_LoadFile(QStringLiteral("  %1 ").arg(c.filePath), sound)
                                : f.player.Wave_LoadRes(c.resourceName, QStringLiteral(" %1 ").arg(c.filePath), sound);
        ASSERT_EQ(loaded, c.loads) << c.what;
        if (!loaded) {
            EXPECT_EQ(sound, -1) << c.what;
            continue;
        }
        EXPECT_EQ(f.player.FilePath(sound), c.filePath) << c.what;
        EXPECT_EQ(f.player.ResourceName(sound), c.resourceName) << c.what;
        EXPECT_GT(f.player.Frequency(sound), 0) << c.what;
    }
    int16_t sound = 0;
    ASSERT_TRUE(f.player.Wave_LoadData(soundtest::SineWave(0.1), sound));
    EXPECT_EQ(f.player.FilePath(sound), QString());
    EXPECT_EQ(f.player.ResourceName(sound), QString());
}

TEST(WaveDevicesTest, ChosenOutputTakesTheLaterSoundsOnly)
{
    BufferOutput output;
    output.devices = {{"card-a", QStringLiteral("Card A")}, {"card-b", QStringLiteral("Card B")}};
    clsDirectSound8 player;
    EXPECT_EQ(player.DeviceCount(), 0) << "before Initialize";
    EXPECT_EQ(player.DeviceName(1), QString());
    EXPECT_FALSE(player.ChangeDevice(1));
    player.Initialize();

    ASSERT_EQ(player.DeviceCount(), 2);
    const struct {
        int32_t number;
        const char *name, *description;
    } list[] = {{0, "", ""}, {1, "card-a", "Card A"}, {2, "card-b", "Card B"}, {3, "", ""}};
    for (const auto& c : list) {
        EXPECT_EQ(player.DeviceName(c.number).toStdString(), c.name) << c.number;
        EXPECT_EQ(player.DeviceDescription(c.number).toStdString(), c.description) << c.number;
    }
    EXPECT_FALSE(player.ChangeDevice(0));
    EXPECT_FALSE(player.ChangeDevice(3));

    int16_t first = 0, second = 0;
    ASSERT_TRUE(player.Wave_LoadData(soundtest::SineWave(1, 8000, 0.5), first));
    SoundDevice* const standard = player.rDirectSound();
    ASSERT_TRUE(player.ChangeDevice(2));
    EXPECT_NE(player.rDirectSound(), standard);
    ASSERT_TRUE(player.Wave_LoadData(soundtest::SineWave(1, 8000, 0.2), second));
    player.Wave_Play(first);
    player.Wave_Play(second);
    output.RenderSeconds(0.2);
    output.RenderSeconds(0.2, "card-b");
    EXPECT_NEAR(output.Peak(0, 0.2), 0.5f, 0.01f) << "the first sound stays on the default output";
    EXPECT_NEAR(output.Peak(0.2, 0.4), 0.2f, 0.01f) << "the second plays on the chosen one";

    SoundDevice* const chosen = player.rDirectSound();
    ASSERT_TRUE(player.ChangeDevice(2));
    EXPECT_EQ(player.rDirectSound(), chosen) << "an output opens once";
    EXPECT_EQ(output.opened, 2);

    // The list is the one the player found; an output gone since fails quietly.
    output.devices.removeFirst();
    EXPECT_EQ(player.DeviceCount(), 2);
    EXPECT_FALSE(player.ChangeDevice(1));
    EXPECT_EQ(player.rDirectSound(), chosen);
    EXPECT_TRUE(output.messages.isEmpty());
}
