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

std::unique_ptr<AudioOutput> OpenAudioOutput(QString& error)
{
    if (!InstalledFactory()) {
        error = QStringLiteral("No sound output is available.");
        return nullptr;
    }
    return InstalledFactory()(error);
}

} // namespace platform
