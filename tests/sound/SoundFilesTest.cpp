// The MIDI and WAV readers: what they take from well-formed files, and the
// damaged ones they refuse with a reason.

#include "sound/MidiFile.h"
#include "sound/WaveFile.h"

#include "BufferOutput.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace sound;

namespace {

QByteArray BigEndian(uint64_t value, int32_t width)
{
    QByteArray bytes;
    for (int32_t n = width - 1; n >= 0; --n)
        bytes += char((value >> (8 * n)) & 0xFF);
    return bytes;
}

QByteArray Header(uint16_t format, uint16_t tracks, uint16_t division)
{
    return "MThd" + BigEndian(6, 4) + BigEndian(format, 2) + BigEndian(tracks, 2) + BigEndian(division, 2);
}

QByteArray Track(const QByteArray& body) { return "MTrk" + BigEndian(uint32_t(body.size()), 4) + body; }

const QByteArray kEnd("\x00\xFF\x2F\x00", 4);

} // namespace

TEST(MidiFileTest, ReadsEventsTempoAndSignatureOnTheQuarterNoteScale)
{
    // 480 ticks a quarter; tempo 100 beats a minute, 3/4 time; a note a
    // quarter long from the first beat, then one held to tick 1440 by running
    // status, on another track.
    const QByteArray conductor = Track(QByteArray("\x00\xFF\x51\x03\x09\x27\xC0"
                                                  "\x00\xFF\x58\x04\x03\x02\x18\x08",
                                                  15) +
                                       kEnd);
    const QByteArray melody = Track(QByteArray("\x00\xC0\x05"
                                               "\x00\x90\x3C\x64"
                                               "\x83\x60\x3C\x00"
                                               "\x00\x3E\x64"
                                               "\x87\x40\x80\x3E\x00",
                                               19) +
                                    kEnd);
    QString error;
    const std::optional<MidiTune> tune = ReadMidiFile(Header(1, 2, 480) + conductor + melody, error);
    ASSERT_TRUE(tune) << error.toStdString();
    ASSERT_EQ(tune->events.size(), 5);
    EXPECT_EQ(tune->events[2].tick, 768);
    EXPECT_EQ(tune->events[3].status, 0x90) << "running status";
    EXPECT_EQ(tune->events[3].data1, 0x3E);
    EXPECT_EQ(tune->events[4].tick, 3 * 768);
    EXPECT_EQ(tune->lengthTicks, 3 * 768);
    EXPECT_DOUBLE_EQ(tune->BeatsPerMinuteAt(tune->lengthTicks - 1), 100.0);
    EXPECT_EQ(tune->beatsPerMeasure, 3);
    EXPECT_EQ(tune->beatUnit, 4);
}

TEST(MidiFileTest, RefusesDamagedFilesWithAReason)
{
    const QByteArray note("\x00\x90\x3C\x64", 4);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"no MIDI magic", "RIFF" + BigEndian(6, 4) + BigEndian(0, 6)},
        {"header shorter than its fields", "MThd" + BigEndian(4, 4) + BigEndian(0, 4)},
        {"header cut short", "MThd" + BigEndian(6, 4) + BigEndian(0, 2)},
        {"time division 0", Header(0, 1, 0) + Track(note + kEnd)},
        {"SMPTE time division", Header(0, 1, 0xE728) + Track(note + kEnd)},
        {"unknown format", Header(3, 1, 480) + Track(note + kEnd)},
        {"track longer than the file", Header(0, 1, 480) + "MTrk" + BigEndian(100, 4) + note},
        {"no track", Header(0, 0, 480)},
        {"event time of five bytes", Header(0, 1, 480) + Track(QByteArray("\x81\x81\x81\x81\x01\x90\x3C\x64", 8))},
        {"data without an event", Header(0, 1, 480) + Track(QByteArray("\x00\x3C\x64", 3))},
        {"event cut short", Header(0, 1, 480) + Track(QByteArray("\x00\x90\x3C", 3))},
        {"meta event past its track", Header(0, 1, 480) + Track(QByteArray("\x00\xFF\x01\x7F\x41", 5))},
        {"system message past its track", Header(0, 1, 480) + Track(QByteArray("\x00\xF0\x7F\x41", 4))},
        {"value out of range", Header(0, 1, 480) + Track(QByteArray("\x00\x90\x3C\xE4", 4))},
        {"time signature of 0 beats", Header(0, 1, 480) + Track(QByteArray("\x00\xFF\x58\x02\x00\x02", 6))},
        {"tune too long", Header(0, 1, 1) + Track(QByteArray("\xFF\xFF\xFF\x7F\x90\x3C\x64", 7).repeated(20))},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ReadMidiFile(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(MidiFileTest, EveryBuiltInTuneReads)
{
    for (const int number : {100, 102, 200, 201, 202, 203, 204, 205, 206, 207, 208, 300, 301, 302}) {
        QFile resource(QStringLiteral(":/sound/MID/%1.mid").arg(number));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly)) << number;
        QString error;
        const std::optional<MidiTune> tune = ReadMidiFile(resource.readAll(), error);
        ASSERT_TRUE(tune) << number << " " << error.toStdString();
        EXPECT_GT(tune->lengthTicks, kTicksPerQuarter) << number;
        EXPECT_TRUE(std::any_of(tune->events.cbegin(), tune->events.cend(), [](const MidiEvent& event) {
            return (event.status & 0xF0) == 0x90;
        })) << number;
    }
}

TEST(WaveFileTest, ReadsSamplesAsStereoFrames)
{
    QString error;
    const std::optional<WaveSound> mono = ReadWaveFile(soundtest::SineWave(0.25), error);
    ASSERT_TRUE(mono) << error.toStdString();
    EXPECT_EQ(mono->sampleRate, 8000);
    EXPECT_EQ(mono->frameBytes, 2);
    ASSERT_EQ(mono->FrameCount(), 2000);
    EXPECT_FLOAT_EQ(mono->frames[2], mono->frames[3]) << "one channel plays on both sides";
    EXPECT_NEAR(*std::max_element(mono->frames.cbegin(), mono->frames.cend()), 0.5f, 0.01f);

    // 8-bit stereo: unsigned samples around 128.
    const QByteArray stereo = QByteArray("RIFF\x2C\x00\x00\x00WAVEfmt \x10\x00\x00\x00"
                                         "\x01\x00\x02\x00\x40\x1F\x00\x00\x80\x3E\x00\x00\x02\x00\x08\x00"
                                         "data\x04\x00\x00\x00\x80\xFF\x00\x80",
                                         48);
    const std::optional<WaveSound> eight = ReadWaveFile(stereo, error);
    ASSERT_TRUE(eight) << error.toStdString();
    ASSERT_EQ(eight->FrameCount(), 2);
    EXPECT_EQ(eight->frameBytes, 2);
    EXPECT_FLOAT_EQ(eight->frames[0], 0.0f);
    EXPECT_NEAR(eight->frames[1], 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(eight->frames[2], -1.0f);
}

TEST(WaveFileTest, RefusesDamagedFilesWithAReason)
{
    const QByteArray good = soundtest::SineWave(0.01);
    const auto patched = [&good](qsizetype at, const QByteArray& bytes) {
        QByteArray copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"no RIFF magic", patched(0, "RIFX")},
        {"no WAVE form", patched(8, "AVI ")},
        {"no format chunk", patched(12, "junk")},
        {"compressed samples", patched(20, QByteArray("\x02\x00", 2))},
        {"no channels", patched(22, QByteArray("\x00\x00", 2))},
        {"rate 0", patched(24, QByteArray(4, '\0'))},
        {"12-bit samples", patched(34, QByteArray("\x0C\x00", 2))},
        {"data chunk past the end", patched(40, QByteArray("\xFF\xFF\x00\x00", 4))},
        {"cut inside the format chunk", good.left(30)},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ReadWaveFile(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}
