#pragma once
// Whether the display shows a window's opacity at all.

struct xcb_connection_t;

namespace platform {

// On X11 a window's opacity is drawn only by a compositing manager: without
// one every window stays opaque, and a fade would cost its time unseen.
// Other platforms show it.
bool WindowOpacityShown();

// Whether a compositing manager runs on that screen of an X server: it owns
// the selection named after the screen.
bool CompositorRuns(xcb_connection_t* connection, int screen);

} // namespace platform
