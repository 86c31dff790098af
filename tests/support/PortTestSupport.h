#pragma once
// Helpers of the port tests: bounded waits that keep the event loop running,
// and a record of the events a port I/O control raises.

#include "platform/BoundedWait.h"
#include "platform/DevicePortIO.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <utility>

#include <unistd.h>

namespace porttest {

inline QByteArray EveryByteValue()
{
    QByteArray bytes(256, Qt::Uninitialized);
    for (int value = 0; value < 256; ++value)
        bytes[value] = char(value);
    return bytes;
}

// Appends what the non-blocking descriptor holds now; false once it reports
// that the writer has gone.
inline bool ReadWaiting(int fd, QByteArray& into)
{
    char chunk[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0)
        into.append(chunk, got);
    return got != 0;
}

// True when condition() held within the limit; it is looked at every few milliseconds.
inline bool WaitUntil(const std::function<bool()>& condition, int32_t limitMs = 5000)
{
    platform::BoundedWait wait(limitMs);
    wait.WakeEvery(5);
    return wait.Until(condition);
}

struct RaisedEvents {
    explicit RaisedEvents(platform::DevicePortIO& io)
    {
        QObject::connect(&io, &platform::DevicePortIO::StatusChanged, &m_listener,
                         [this](int32_t kind, int32_t status) {
                             statusChanges.append({kind, status});
                         });
        QObject::connect(&io, &platform::DevicePortIO::DataArrived, &m_listener, [this] { ++dataArrivals; });
    }

    QList<std::pair<int32_t, int32_t>> statusChanges;
    int dataArrivals = 0;

private:
    QObject m_listener;
};

} // namespace porttest
