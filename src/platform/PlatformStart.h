#pragma once
// The start of a window program's platform, held to a bound and told in the
// program's own words: a display that does not let the platform come up in
// time, or stalls before the program's first window is painted, the toolkit's
// fatal end of its start (which would abort the program), and a crash inside
// the platform before the first window shows each end the program with status
// 1 and a sentence naming the display, never with an abort, a crash or a wait
// without end. A probe cannot tell what a server will do next; this holds
// whatever it does.

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace platform {

struct DisplayOffer;

class PlatformStart final : public QObject {
    Q_OBJECT
public:
    // Long enough for a loaded machine to connect and make its first round
    // trips, and again to paint its first window, short enough that a stalled
    // display is told within seconds.
    static constexpr std::chrono::milliseconds kBound{10000};

    // Made before the application object; from here on the start on the
    // offered display is held (nothing is held for an offer that is not
    // Reachable: the program starts without a display then). need: what the
    // program needs the display for, as its sentences begin ("Glyphora needs
    // a display to show its window"); failedStatus: the status a failed start
    // ends the program with. One at a time.
    PlatformStart(const DisplayOffer& offer, const QString& need, std::chrono::milliseconds bound = kBound,
                  int failedStatus = 1);
    ~PlatformStart() override;
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

    // Once the application object is made: a round trip through its
    // connection ends the platform's bound and starts the first window's, a
    // bound as long: a server can stall after its first answers as well as
    // before. Everything stays held until the first window shows.
    void ApplicationMade();
    // For a program that shows its first window only when it is told to (a
    // progress window), after ApplicationMade: the bound ends with the round
    // trip made, as the program proves its display by other means from here
    // on (DisplayHeartbeat). The toolkit's fatal failures and crashes stay
    // held until a window shows.
    void FirstWindowLater();

signals:
    // A window of the program is on the screen and painted, and the display
    // has answered since: the display works, and its failures from here on
    // are the program's own.
    void FirstWindowShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Watchdog;
    // What the bound counts: all the time, or only the time the program's
    // main thread waits (on its display, or for an event that never comes).
    enum class Counting { AllTime, WaitingOnly };

    // The watchdog that ends the program with the sentence that its display
    // did not let that happen within the bound.
    void Watch(const QString& late, Counting counting);
    void FirstWindowPainted();
    void Release();

    const std::chrono::milliseconds m_bound;
    std::unique_ptr<Watchdog> m_watchdog;
    bool m_holding = false;
    bool m_exposed = false;
};

} // namespace platform
