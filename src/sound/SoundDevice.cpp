#include "sound/SoundDevice.h"

#include <algorithm>

namespace sound {

std::unique_ptr<SoundDevice> SoundDevice::Open(const QByteArray& name, QString& error)
{
    std::unique_ptr<platform::AudioOutput> output = platform::OpenAudioOutput(name, error);
    if (!output)
        return nullptr;
    std::unique_ptr<SoundDevice> device(new SoundDevice(std::move(output)));
    device->m_output->Start(*device);
    return device;
}

void SoundDevice::Render(float* frames, int32_t count)
{
    for (platform::AudioSource* source : m_sources)
        source->Render(frames, count);
    // Loud tunes and sounds together must not wrap around in the output's samples.
    std::transform(frames, frames + 2 * count, frames, [](float sample) { return std::clamp(sample, -1.0f, 1.0f); });
}

} // namespace sound
