#include "platform/AudioSinkOutput.h"

#include "platform/AudioOutput.h"
#include "platform/ProgramLayout.h"

#include <QLibrary>

namespace platform {
namespace {

constexpr char kModuleName[] = "qv_audio";
constexpr char kEntryName[] = "QvAudioSinkFactory";

// Qt Multimedia and the sound system's libraries take time and memory at the
// start that a session without sound never gets back: they are loaded with
// the module when a player first asks for a sound card.
struct SinkModule {
    AudioOutputFactory factory;
    QString error;

    SinkModule()
    {
        QLibrary module(RunningLayout().ModuleFolder + QLatin1Char('/') + QLatin1String(kModuleName));
        using Entry = void (*)(AudioOutputFactory&);
        if (const auto entry = reinterpret_cast<Entry>(module.resolve(kEntryName)))
            entry(factory);
        else
            error = QStringLiteral("The sound output could not be loaded: %1").arg(module.errorString());
    }
};

const SinkModule& Module()
{
    static const SinkModule module;
    return module;
}

QList<AudioDevice> ModuleDevices()
{
    const SinkModule& module = Module();
    return module.factory.devices ? module.factory.devices() : QList<AudioDevice>();
}

std::unique_ptr<AudioOutput> OpenModuleOutput(const QByteArray& device, QString& error)
{
    const SinkModule& module = Module();
    if (!module.factory.open) {
        error = module.error;
        return nullptr;
    }
    return module.factory.open(device, error);
}

} // namespace

void InstallAudioSinkOutput() { SetAudioOutputFactory({ModuleDevices, OpenModuleOutput}); }

} // namespace platform
