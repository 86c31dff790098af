#pragma once
// The sound device as the players see it: a source fills blocks of stereo
// frames, and the output pulls them at its own rate. The program installs the
// real device; tests install one that renders into a buffer.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Adds count frames of interleaved left and right samples (full scale 1.0)
    // to what frames already holds.
    virtual void Render(float* frames, int32_t count) = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int32_t SampleRate() const = 0;
    // From now on the output pulls its frames from the source, which outlives it.
    virtual void Start(AudioSource& source) = 0;
};

// One sound output of the machine: the system's name that opens it, and the
// text the user knows it by.
struct AudioDevice {
    QByteArray name;
    QString description;
};

// The machine's sound outputs, and how one of them opens: by its name, or the
// default output for an empty name; null with the reason in error when it
// cannot.
struct AudioOutputFactory {
    std::function<QList<AudioDevice>()> devices;
    std::function<std::unique_ptr<AudioOutput>(const QByteArray& device, QString& error)> open;
};

// Installs the factory and returns the one it replaces.
AudioOutputFactory SetAudioOutputFactory(AudioOutputFactory factory);
// Empty when no factory is installed.
QList<AudioDevice> AudioDevices();
// Null, with the reason, when no factory is installed or the device cannot open.
std::unique_ptr<AudioOutput> OpenAudioOutput(const QByteArray& device, QString& error);

} // namespace platform
