#pragma once
// Sound outputs with no card behind them, installed for a test's life: the
// players' frames go into a buffer, rendered when the test asks or, free
// running, a block of the default output every few milliseconds, some times
// faster than a card. The outputs listed open by name besides the default.

#include "platform/AudioOutput.h"
#include "platform/MessageBox.h"
#include "sound/MidiSynth.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace soundtest {

constexpr int32_t kRate = 22050;

class BufferOutput {
public:
    explicit BufferOutput(bool freeRunning = false)
    {
        m_previous = platform::SetAudioOutputFactory(
            {[this] { return devices; },
             [this](const QByteArray& name, QString& error) -> std::unique_ptr<platform::AudioOutput> {
                 const bool listed = std::any_of(devices.cbegin(), devices.cend(),
                                                 [&name](const platform::AudioDevice& d) { return d.name == name; });
                 if (!name.isEmpty() && !listed) {
                     error = QStringLiteral("no such output");
                     return nullptr;
                 }
                 ++opened;
                 return std::make_unique<Output>(*this, name);
             }});
        m_previousBoxes = platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            messages.append(request.title + QLatin1Char('|') + request.text);
            return int(platform::vbOK);
        });
        if (freeRunning) {
            QObject::connect(&m_timer, &QTimer::timeout, [this] { Render(512); });
            m_timer.start(5);
        }
    }
    ~BufferOutput()
    {
        platform::SetAudioOutputFactory(std::move(m_previous));
        platform::SetMessageBoxHandler(std::move(m_previousBoxes));
    }
    BufferOutput(const BufferOutput&) = delete;
    BufferOutput& operator=(const BufferOutput&) = delete;

    // Renders count more frames of the output of that name, silence while no
    // player has started it.
    void Render(int32_t count, const QByteArray& device = {})
    {
        const qsizetype from = frames.size();
        frames.resize(from + 2 * count, 0.0f);
        if (platform::AudioSource* source = m_sources.value(device))
            source->Render(frames.data() + from, count);
    }
    void RenderSeconds(double seconds, const QByteArray& device = {}) { Render(int32_t(seconds * kRate), device); }
    enum Side { Both = -1, Left, Right };
    // The loudest sample between the two times, in seconds from the first frame.
    float Peak(double fromSeconds, double toSeconds, Side side = Both) const
    {
        const auto from = std::clamp<qsizetype>(qsizetype(fromSeconds * kRate) * 2, 0, frames.size());
        const auto to = std::clamp<qsizetype>(qsizetype(toSeconds * kRate) * 2, from, frames.size());
        float peak = 0;
        for (qsizetype n = from; n < to; ++n) {
            if (side == Both || n % 2 == side)
                peak = std::max(peak, std::abs(frames[n]));
        }
        return peak;
    }
    double Seconds() const { return double(frames.size() / 2) / kRate; }

    QList<float> frames;
    QStringList messages;
    int32_t opened = 0;
    // The outputs listed besides the default one.
    QList<platform::AudioDevice> devices;

private:
    class Output final : public platform::AudioOutput {
    public:
        Output(BufferOutput& owner, QByteArray name) : m_owner(owner), m_name(std::move(name)) {}
        ~Output() override { m_owner.m_sources.remove(m_name); }
        int32_t SampleRate() const override { return kRate; }
        void Start(platform::AudioSource& source) override { m_owner.m_sources.insert(m_name, &source); }

    private:
        BufferOutput& m_owner;
        QByteArray m_name;
    };

    QHash<QByteArray, platform::AudioSource*> m_sources;
    platform::AudioOutputFactory m_previous;
    platform::MessageBoxHandler m_previousBoxes;
    QTimer m_timer;
};

// A WAV file of a sine tone, 16-bit mono.
inline QByteArray SineWave(double seconds, int32_t rate = 8000, double amplitude = 0.5)
{
    const auto count = int32_t(seconds * rate);
    QByteArray data(count * 2, '\0');
    for (int32_t n = 0; n < count; ++n) {
        const auto sample = int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * 440 * n / rate)));
        std::memcpy(data.data() + 2 * n, &sample, 2);
    }
    auto le32 = [](uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const QByteArray format = le16(1) + le16(1) + le32(uint32_t(rate)) + le32(uint32_t(rate * 2)) + le16(2) + le16(16);
    const QByteArray body = "WAVEfmt " + le32(16) + format + "data" + le32(uint32_t(data.size())) + data;
    return "RIFF" + le32(uint32_t(body.size())) + body;
}

} // namespace soundtest

// The players need a General MIDI sound font; without one the test cannot hear them.
#define SKIP_WITHOUT_SOUND_FONT()                                                                                      \
    if (sound::MidiSynth::SoundFontPath().isEmpty())                                                                   \
    GTEST_SKIP() << "no General MIDI sound font is installed (timgm6mb-soundfont)"
