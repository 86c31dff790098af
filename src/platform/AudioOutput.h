#pragma once
// The sound device as the players see it: a source fills blocks of stereo
// frames, and the output pulls them at its own rate. The program installs the
// real device; tests install one that renders into a buffer.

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

// Opens the device; null with the reason in error when there is none.
using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>(QString& error)>;

// Installs the factory and returns the one it replaces.
AudioOutputFactory SetAudioOutputFactory(AudioOutputFactory factory);
// Null, with the reason, when no device is installed or it cannot open.
std::unique_ptr<AudioOutput> OpenAudioOutput(QString& error);

} // namespace platform
