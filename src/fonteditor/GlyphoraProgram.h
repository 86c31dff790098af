#pragma once
// What Glyphora sets up before its first window: its name on its boxes, and
// the windows that ask the user, installed only where somebody can see them.

namespace GlyphoraProgram {

// Without a display every question goes to standard error and takes its
// cautious answer, so that a run nobody watches never waits.
void InstallProgramServices();

} // namespace GlyphoraProgram
