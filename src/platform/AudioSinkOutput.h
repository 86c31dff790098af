#pragma once
// The sound card as the players' output, through Qt Multimedia.

namespace platform {

// Makes the default sound card the output the players open.
void InstallAudioSinkOutput();

} // namespace platform
