#pragma once
// Builds the emulated printer's default flash: three bitmap fonts rendered from
// a free monospaced font, a stand-in logotype and a synthetic firmware image.

#include "emulator/EmuStateFile.h"

#include <QString>

namespace DefaultStateBuilder {

// Throws std::runtime_error when the free font is missing.
EmuStateFile::State Build();

} // namespace DefaultStateBuilder
