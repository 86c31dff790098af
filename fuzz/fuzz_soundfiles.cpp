// Feeds the bytes to the MIDI and the WAV reader, which the sound commands hand
// whatever a script supplies: each refuses with a reason or gives what the
// players rely on.
#include "FuzzSupport.h"
#include "sound/MidiFile.h"
#include "sound/WaveFile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    QString error;
    if (const std::optional<sound::MidiTune> tune = sound::ReadMidiFile(bytes, error)) {
        int64_t previous = 0;
        for (const sound::MidiEvent& event : tune->events) {
            // In the order they sound, within the tune, and each a channel message.
            fuzz::Require(event.tick >= previous && event.tick <= tune->lengthTicks);
            fuzz::Require(event.status >= 0x80 && event.status <= 0xEF);
            fuzz::Require(event.data1 < 0x80 && event.data2 < 0x80);
            previous = event.tick;
        }
        for (const sound::MidiTempo& tempo : tune->tempos)
            fuzz::Require(tempo.microsecondsPerQuarter > 0 && tempo.tick <= tune->lengthTicks);
        fuzz::Require(tune->beatsPerMeasure > 0 && tune->beatUnit > 0 && tune->beatUnit <= 128);
        fuzz::Require(std::isfinite(tune->BeatsPerMinuteAt(tune->lengthTicks)));
    } else {
        fuzz::Require(!error.isEmpty());
    }

    error.clear();
    if (const std::optional<sound::WaveSound> wave = sound::ReadWaveFile(bytes, error)) {
        fuzz::Require(wave->sampleRate > 0 && wave->frames.size() % 2 == 0);
        fuzz::Require(wave->frames.size() <= 2 * bytes.size());
        for (const float sample : wave->frames)
            fuzz::Require(std::isfinite(sample));
    } else {
        fuzz::Require(!error.isEmpty());
    }
    return 0;
}
