#pragma once
// A round trip to the program's display that runs no event loop: once it has
// answered, the display has taken everything the program sent before it.
// QGuiApplication::sync runs the event loop around its round trip, where a
// question could start a loop of its own and hold the caller until a person
// answers it.

namespace platform {

enum class RoundTrip {
    Answered,
    Broken,      // the connection to the display has failed
    Unavailable, // the platform has no connection to make it through
};

// Made through the toolkit's own X11 connection.
[[nodiscard]] RoundTrip QuietRoundTrip();

} // namespace platform
