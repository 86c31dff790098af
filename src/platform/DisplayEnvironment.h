#pragma once
// What the environment offers the windows before Qt chooses its platform,
// which ends the program when the display it looks for is missing.

#include <QString>

#include <vector>

namespace platform {

struct DisplayOffer {
    enum State {
        Reachable, // a display server answers, or a platform was chosen on purpose
        Unreachable,
        NoneNamed,
    };
    State state = NoneNamed;
    // The display that did not answer, for a message: "DISPLAY (:97)".
    QString named;
};

// Whether the display the environment names can be opened: a connection is
// made and dropped again (X11 for DISPLAY, the compositor's socket for
// WAYLAND_DISPLAY). QT_QPA_PLATFORM set counts as reachable: the user chose.
DisplayOffer OfferedDisplay();

// The program's arguments with the platform that needs no display chosen,
// for a program that has work to do without one; argv[argc] stays null.
class OffscreenArguments {
public:
    OffscreenArguments(int argc, char** argv);

    int& Count() { return m_count; }
    char** Values() { return m_values.data(); }

private:
    std::vector<char*> m_values;
    int m_count;
};

} // namespace platform
