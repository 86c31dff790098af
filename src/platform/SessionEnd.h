#pragma once
// Tells the program that the session or the system asks it to end (SIGTERM,
// SIGHUP, SIGINT), on the event loop, so that it closes in its normal order.

#include <QObject>

class QSocketNotifier;

namespace platform {

class SessionEnd final : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;

    // While one lives, the unsaved work is being kept: the signals that arrive
    // meanwhile do not count towards the forced end, so that no burst can end
    // the program with its copies half written. They still reach the event
    // loop afterwards, and the count starts anew when the last one goes.
    class KeepingWork {
    public:
        KeepingWork();
        ~KeepingWork();
        KeepingWork(const KeepingWork&) = delete;
        KeepingWork& operator=(const KeepingWork&) = delete;
    };

signals:
    // signal: the number of the signal that asked for it.
    void EndRequested(int signal);

private:
    QSocketNotifier* m_notifier;
};

} // namespace platform
