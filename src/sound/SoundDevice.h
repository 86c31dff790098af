#pragma once
// The one sound device the WAV and the MIDI player share: it owns the output
// and mixes the players attached to it into each block the output pulls.

#include "platform/AudioOutput.h"

#include <QList>
#include <QString>

#include <memory>

namespace sound {

class SoundDevice final : public platform::AudioSource {
public:
    // The output of that name, the default one for an empty name; null, with
    // the reason in error, when it does not open.
    static std::unique_ptr<SoundDevice> Open(const QByteArray& name, QString& error);

    int32_t SampleRate() const { return m_output->SampleRate(); }
    // An attached source must be detached before it goes.
    void Attach(platform::AudioSource& source) { m_sources.append(&source); }
    void Detach(platform::AudioSource& source) { m_sources.removeAll(&source); }

    void Render(float* frames, int32_t count) override;

private:
    explicit SoundDevice(std::unique_ptr<platform::AudioOutput> output) : m_output(std::move(output)) {}

    std::unique_ptr<platform::AudioOutput> m_output;
    QList<platform::AudioSource*> m_sources;
};

} // namespace sound
