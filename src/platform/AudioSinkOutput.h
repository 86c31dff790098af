#pragma once
// The sound card as the players' output, through Qt Multimedia.

namespace platform {

// Makes the machine's sound cards the outputs the players list and open.
void InstallAudioSinkOutput();

} // namespace platform
