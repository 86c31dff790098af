#include "sound/WaveFile.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace sound {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int32_t kMinRate = 1000;
constexpr int32_t kMaxRate = 384000;
constexpr int32_t kMaxChannels = 32;

struct Format {
    uint16_t tag = 0;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0;
};

// The chunk of that id, or null when the RIFF body does not hold it whole.
std::optional<QByteArrayView> FindChunk(QByteArrayView body, const char* id)
{
    qsizetype offset = 0;
    while (body.size() - offset >= 8) {
        const quint32 length = qFromLittleEndian<quint32>(body.data() + offset + 4);
        const bool match = std::memcmp(body.data() + offset, id, 4) == 0;
        offset += 8;
        if (length > quint64(body.size() - offset))
            return std::nullopt;
        if (match)
            return body.sliced(offset, length);
        offset += length + (length & 1);
    }
    return std::nullopt;
}

std::optional<Format> ReadFormat(QByteArrayView chunk)
{
    if (chunk.size() < 16)
        return std::nullopt;
    Format format;
    format.tag = qFromLittleEndian<quint16>(chunk.data());
    format.channels = qFromLittleEndian<quint16>(chunk.data() + 2);
    format.sampleRate = int32_t(qFromLittleEndian<quint32>(chunk.data() + 4) & 0x7FFFFFFF);
    format.bitsPerSample = qFromLittleEndian<quint16>(chunk.data() + 14);
    // The extensible form names its real kind in the first two bytes of its sub-format.
    if (format.tag == kFormatExtensible && chunk.size() >= 26)
        format.tag = qFromLittleEndian<quint16>(chunk.data() + 24);
    const bool pcm = format.tag == kFormatPcm && (format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                                                  format.bitsPerSample == 24 || format.bitsPerSample == 32);
    const bool floating = format.tag == kFormatFloat && format.bitsPerSample == 32;
    if ((!pcm && !floating) || format.channels < 1 || format.channels > kMaxChannels || format.sampleRate < kMinRate ||
        format.sampleRate > kMaxRate)
        return std::nullopt;
    return format;
}

float Sample(const char* at, const Format& format)
{
    switch (format.bitsPerSample) {
    case 8:
        return (float(uint8_t(*at)) - 128.0f) / 128.0f;
    case 16:
        return float(qFromLittleEndian<qint16>(at)) / 32768.0f;
    case 24:
        return float(int32_t(uint32_t(uint8_t(at[0])) << 8 | uint32_t(uint8_t(at[1])) << 16 |
                             uint32_t(uint8_t(at[2])) << 24)) /
               2147483648.0f;
    default:
        if (format.tag != kFormatFloat)
            return float(qFromLittleEndian<qint32>(at)) / 2147483648.0f;
        const float value = qFromLittleEndian<float>(at);
        return std::isfinite(value) ? value : 0.0f;
    }
}

} // namespace

std::optional<WaveSound> ReadWaveFile(QByteArrayView bytes, QString& error)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.sliced(8, 4) != "WAVE") {
        error = QStringLiteral("The data is no WAV file.");
        return std::nullopt;
    }
    const QByteArrayView body = bytes.sliced(12);
    const std::optional<QByteArrayView> formatChunk = FindChunk(body, "fmt ");
    const std::optional<Format> format = formatChunk ? ReadFormat(*formatChunk) : std::nullopt;
    if (!format) {
        error = QStringLiteral("The WAV file's sample format is missing or not supported.");
        return std::nullopt;
    }
    const std::optional<QByteArrayView> data = FindChunk(body, "data");
    if (!data) {
        error = QStringLiteral("The WAV file holds no whole data chunk.");
        return std::nullopt;
    }
    const qsizetype sampleBytes = format->bitsPerSample / 8;
    const qsizetype frameBytes = sampleBytes * format->channels;
    const qsizetype count = data->size() / frameBytes;
    WaveSound sound;
    sound.sampleRate = format->sampleRate;
    sound.frameBytes = int32_t(frameBytes);
    sound.frames.resize(count * 2);
    for (qsizetype n = 0; n < count; ++n) {
        const char* frame = data->data() + n * frameBytes;
        const float left = Sample(frame, *format);
        sound.frames[2 * n] = left;
        sound.frames[2 * n + 1] = format->channels > 1 ? Sample(frame + sampleBytes, *format) : left;
    }
    return sound;
}

} // namespace sound
