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

signals:
    // signal: the number of the signal that asked for it.
    void EndRequested(int signal);

private:
    QSocketNotifier* m_notifier;
};

} // namespace platform
