#pragma once
// The sound card as the players' output, through Qt Multimedia in a module of
// its own beside the program, loaded when a player first needs a sound card.

namespace platform {

// Makes the machine's sound cards the outputs the players list and open.
void InstallAudioSinkOutput();

} // namespace platform
