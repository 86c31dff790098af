#pragma once
// Reads a WAV file (PCM of 8, 16, 24 or 32 bits, or 32-bit float; one or more
// channels) into stereo float frames at the file's own rate.

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace sound {

struct WaveSound {
    int32_t sampleRate = 0;
    // The bytes of one frame in the file's own data.
    int32_t frameBytes = 0;
    QList<float> frames; // interleaved left and right, full scale 1.0

    qsizetype FrameCount() const { return frames.size() / 2; }
};

// Null, with the reason in error, when the bytes are no WAV file or damaged.
std::optional<WaveSound> ReadWaveFile(QByteArrayView bytes, QString& error);

} // namespace sound
