#pragma once
// Whether the display shows a window's opacity at all.

namespace platform {

// On X11 a window's opacity is drawn only by a compositing manager: without
// one every window stays opaque, and a fade would cost its time unseen.
// Other platforms show it.
bool WindowOpacityShown();

} // namespace platform
