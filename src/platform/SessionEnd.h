#pragma once
// Tells the program that the session or the system asks it to end (SIGTERM,
// SIGHUP, SIGINT), on the event loop, so that it closes in its normal order.
// Once the loop has read one, the signals stay caught until the program exits,
// this object's end included: the end they asked for is under way.

#include <QObject>

#include <chrono>

class QSocketNotifier;

namespace platform {

class SessionEnd final : public QObject {
    Q_OBJECT
public:
    // How long a signal may wait for the event loop before a later one ends
    // the program as the signal does without a handler: so long only a loop
    // that is stuck leaves a signal unread, however quickly signals come.
    static constexpr std::chrono::milliseconds kUnreadBound{10000};
    // How long a keep of the unsaved work holds that end back: a disk that
    // stopped answering must not make the program deaf to its end.
    static constexpr std::chrono::milliseconds kKeepBound{30000};

    explicit SessionEnd(QObject* parent = nullptr, std::chrono::milliseconds unreadBound = kUnreadBound,
                        std::chrono::milliseconds keepBound = kKeepBound);
    ~SessionEnd() override;

    // While one lives, and for at most the keep bound, the unsaved work is
    // being kept: no signal ends the program with its copies half written.
    // The signals still reach the event loop afterwards, which gets the whole
    // unread bound anew from the end of the last one. An end forced after the
    // keep bound says on standard error that the copy may be incomplete.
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
