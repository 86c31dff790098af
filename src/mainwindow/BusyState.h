#pragma once
// The one account of the work under way that pumps events. Each piece of work
// holds a scope for its whole length; every action that could close the window,
// change the connection, start a second script or release objects asks here
// first, and never reaches into the work by a flag of its own.

#include "core/WorkScope.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class BusyState final : public QObject {
    Q_OBJECT
public:
    using Work = WorkKind;

    // Registered while it lives; not copied or moved, so it cannot outlive the work.
    class Scope : public WorkScope {
    public:
        // stop ends the work through its own cancel; the work unwinds by itself afterwards.
        Scope(BusyState& state, Work work, const QString& port, std::function<void()> stop);
        ~Scope() override;

    private:
        BusyState& m_state;
        uint64_t m_id;
    };

    bool Busy() const { return !m_works.empty(); }
    // The outermost work as the user is told of it, e.g. "A job is running on
    // TCP/IP:127.0.0.1:9100."; empty when nothing runs.
    QString Description() const;
    // Asks every work under way to stop, the innermost first.
    void StopAll();

    // The sentence that names a work on that port.
    static QString Describe(Work work, const QString& port);

signals:
    // The first work has begun.
    void Begun();
    // The last work has ended.
    void Idle();

private:
    struct Entry {
        uint64_t id;
        QString description;
        std::function<void()> stop;
    };
    uint64_t Add(Work work, const QString& port, std::function<void()> stop);
    void Remove(uint64_t id);

    std::vector<Entry> m_works;
    uint64_t m_nextId = 0;
};
