#include "platform/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr int32_t kPreferredRate = 44100;
constexpr int32_t kChannels = 2;

// Hands the sink what the source renders, in the sample form the card takes.
class SourceReader final : public QIODevice {
public:
    SourceReader(AudioSource& source, QAudioFormat::SampleFormat format) : m_source(source), m_format(format)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + kFramesAhead * FrameBytes(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const auto count = int32_t(std::min<qint64>(maxSize / FrameBytes(), kFramesAhead));
        m_frames.assign(size_t(count * kChannels), 0.0f);
        m_source.Render(m_frames.data(), count);
        if (m_format == QAudioFormat::Float) {
            std::memcpy(data, m_frames.data(), m_frames.size() * sizeof(float));
        } else {
            auto* samples = reinterpret_cast<qint16*>(data);
            std::transform(m_frames.cbegin(), m_frames.cend(), samples,
                           [](float sample) { return qint16(std::clamp(sample, -1.0f, 1.0f) * 32767.0f); });
        }
        return qint64(count) * FrameBytes();
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qint64 kFramesAhead = 4096;

    qint64 FrameBytes() const { return kChannels * (m_format == QAudioFormat::Float ? 4 : 2); }

    AudioSource& m_source;
    QAudioFormat::SampleFormat m_format;
    std::vector<float> m_frames;
};

class AudioSinkOutput final : public AudioOutput {
public:
    AudioSinkOutput(const QAudioDevice& device, const QAudioFormat& format) : m_sink(device, format) {}
    ~AudioSinkOutput() override { m_sink.stop(); }

    int32_t SampleRate() const override { return m_sink.format().sampleRate(); }
    void Start(AudioSource& source) override
    {
        m_reader = std::make_unique<SourceReader>(source, m_sink.format().sampleFormat());
        m_sink.start(m_reader.get());
    }

private:
    QAudioSink m_sink;
    std::unique_ptr<SourceReader> m_reader;
};

QList<AudioDevice> SinkDevices()
{
    QList<AudioDevice> devices;
    for (const QAudioDevice& device : QMediaDevices::audioOutputs())
        devices.append({device.id(), device.description()});
    return devices;
}

QAudioDevice FindSinkDevice(const QByteArray& name)
{
    if (name.isEmpty())
        return QMediaDevices::defaultAudioOutput();
    const QList<QAudioDevice> devices = QMediaDevices::audioOutputs();
    const auto found = std::find_if(devices.cbegin(), devices.cend(),
                                    [&name](const QAudioDevice& device) { return device.id() == name; });
    return found == devices.cend() ? QAudioDevice() : *found;
}

std::unique_ptr<AudioOutput> OpenSink(const QByteArray& name, QString& error)
{
    const QAudioDevice device = FindSinkDevice(name);
    if (device.isNull()) {
        error = name.isEmpty() ? QStringLiteral("No sound card was found.")
                               : QStringLiteral("The sound output %1 is not there.").arg(QString::fromUtf8(name));
        return nullptr;
    }
    QAudioFormat format;
    format.setChannelCount(kChannels);
    format.setSampleRate(std::clamp(kPreferredRate, device.minimumSampleRate(), device.maximumSampleRate()));
    for (const QAudioFormat::SampleFormat sampleFormat : {QAudioFormat::Float, QAudioFormat::Int16}) {
        format.setSampleFormat(sampleFormat);
        if (device.isFormatSupported(format))
            return std::make_unique<AudioSinkOutput>(device, format);
    }
    error = QStringLiteral("The sound card %1 takes no stereo samples of 16 bits or floating point.")
                .arg(device.description());
    return nullptr;
}

} // namespace
} // namespace platform

// The module's one entry, which the program looks up by this name.
extern "C" Q_DECL_EXPORT void QvAudioSinkFactory(platform::AudioOutputFactory& factory)
{
    factory = {platform::SinkDevices, platform::OpenSink};
}
