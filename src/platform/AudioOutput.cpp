#include "platform/AudioOutput.h"

#include <utility>

namespace platform {
namespace {

AudioOutputFactory& InstalledFactory()
{
    static AudioOutputFactory factory;
    return factory;
}

} // namespace

AudioOutputFactory SetAudioOutputFactory(AudioOutputFactory factory)
{
    return std::exchange(InstalledFactory(), std::move(factory));
}

QList<AudioDevice> AudioDevices()
{
    return InstalledFactory().devices ? InstalledFactory().devices() : QList<AudioDevice>();
}

std::unique_ptr<AudioOutput> OpenAudioOutput(const QByteArray& device, QString& error)
{
    if (!InstalledFactory().open) {
        error = QStringLiteral("No sound output is available.");
        return nullptr;
    }
    return InstalledFactory().open(device, error);
}

} // namespace platform
