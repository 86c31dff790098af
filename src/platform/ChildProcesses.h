#pragma once
// Programs a script starts and later ends. Each is started from its argument
// list, never through a shell, and is known by a descriptor of its own for as
// long as it runs, so that ending it can never reach an unrelated process that
// took over its number. Children that end are reaped as they end.

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class QSocketNotifier;

namespace platform {

class ChildProcesses final : public QObject {
    Q_OBJECT
public:
    explicit ChildProcesses(QObject* parent = nullptr);
    // The children run on; only their descriptors are given up.
    ~ChildProcesses() override;

    // Starts the program that the command line's first word names, with the
    // other words as its arguments (double quotes group words); the process
    // id, 0 when it could not be started.
    uint32_t Start(const QString& commandLine);

    // Asks a child started here to end (SIGTERM) and waits up to timeoutMs for
    // it, keeping the event loop running; with force a child still running then
    // is killed (SIGKILL). True when it has ended. A process not started here
    // is never signalled: true only when no process has that id.
    bool Close(uint32_t processId, int32_t timeoutMs, bool force);

private:
    struct Child {
        int descriptor = -1;
        std::unique_ptr<QSocketNotifier> ended;
    };

    // Reaps the child when it has ended; true then.
    bool Reap(uint32_t processId);

    std::map<uint32_t, Child> m_children;
};

} // namespace platform
