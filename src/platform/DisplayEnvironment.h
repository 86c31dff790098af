#pragma once
// What the environment offers the windows before Qt chooses its platform,
// which ends the program when the display it looks for is missing or its
// plugin is not installed, and waits for ever on one that accepts a
// connection and never answers.

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

struct DisplayOffer {
    enum State {
        Reachable, // a display server answers, or a platform that needs none was chosen
        Unreachable,
        NoneNamed,
    };
    State state = NoneNamed;
    // For Reachable: the platform Qt must take ("xcb", "wayland") when only
    // that one can start; empty when Qt's own choice starts.
    QByteArray platform;
    // For Unreachable, why no named display can be used, as a clause for a
    // message: "the display named by DISPLAY (:97) cannot be reached", "the
    // display named by DISPLAY (:5) did not answer within 2 s".
    QString problem;
    // For Reachable, what the platform shows on, as a clause for a message:
    // "the display named by DISPLAY (:5)", "the platform named by
    // QT_QPA_PLATFORM (vnc)".
    QString display;

    // Why no window can show, as a clause for a message (not for Reachable).
    QString Missing() const;
};

// How long a display server has to answer a connection before it counts as
// not answering.
inline constexpr int kDisplayAnswerMs = 2000;

// Whether a display the environment names can be used: its platform plugin is
// installed and its server completes a round trip within kDisplayAnswerMs
// (X11 for DISPLAY, the compositor for WAYLAND_DISPLAY). A platform chosen by
// QT_QPA_PLATFORM (a list such as "wayland;xcb" is tried in its order) is held
// to the same test when it shows on a display; one that needs none
// ("offscreen") is taken as chosen when its plugin is installed.
DisplayOffer OfferedDisplay();

// The same judged by the environment and the installed plugins alone, asking
// no server: for a program whose work must not wait on a display. Reachable
// then means only that a display is named that a platform could show on.
DisplayOffer NamedDisplay();

// Whether the platform ("offscreen", "xcb:options") draws nowhere, so that no
// person can answer a window shown there.
bool DrawsNowhere(const QString& platform);

// The program's arguments with a platform chosen ("offscreen" for a program
// that has work to do without a display); argv[argc] stays null. Qt takes the
// switch out of the arguments again, so that the program never sees it.
class PlatformArguments {
public:
    // An empty platform leaves the arguments as they are.
    PlatformArguments(int argc, char** argv, const QByteArray& platform);
    PlatformArguments(const PlatformArguments&) = delete;
    PlatformArguments& operator=(const PlatformArguments&) = delete;

    int& Count() { return m_count; }
    char** Values() { return m_values.data(); }

private:
    QByteArray m_platform;
    std::vector<char*> m_values;
    int m_count;
};

} // namespace platform
