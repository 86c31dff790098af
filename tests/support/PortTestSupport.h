#pragma once
// Helpers of the port tests: bounded waits that keep the event loop running,
// and a record of the events a port I/O control raises.

#include "platform/BoundedWait.h"
#include "platform/DevicePortIO.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include <fcntl.h>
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

// The master of a new pseudo-terminal whose slave opens as a serial port; -1
// when there is none. A number that another test process let go of a moment
// ago may still carry that process's QSerialPort lock file for as long as that
// process keeps its port: such a number is held aside, so that the system
// hands out another, and let go at the end.
inline int OpenFreePseudoTerminal()
{
    constexpr int kMostHeldAside = 64;
    std::vector<int> heldAside;
    int master = -1;
    while (master < 0 && int(heldAside.size()) < kMostHeldAside) {
        const int candidate = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (candidate < 0)
            break;
        if (::grantpt(candidate) == 0 && ::unlockpt(candidate) == 0 &&
            QSerialPort(QString::fromLocal8Bit(::ptsname(candidate))).open(QIODevice::ReadWrite))
            master = candidate;
        else
            heldAside.push_back(candidate);
    }
    for (const int fd : heldAside)
        ::close(fd);
    return master;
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
