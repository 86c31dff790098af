#pragma once
// One open port of the port I/O control; one subclass per port kind.

#include "DevicePortIO.h"

#include <QByteArrayView>
#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

class BoundedWait;

// A port never waits and never calls out while the control is inside it: the
// control does every wait and raises every event from the event loop, so that
// whoever handles an event may close the port without pulling it from under
// a running call.
class DevicePortIO::Port : public QObject {
public:
    Port(DevicePortIO& owner, StatusKind kind);

    StatusKind Kind() const { return m_kind; }
    // Serial and parallel writes that run out of time get this many more periods.
    void SetRetries(int32_t retries) { m_retries = qMax(0, retries); }

    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;

    // Takes what the device accepts now; -1 when the device refuses writing.
    virtual qint64 Write(QByteArrayView data) = 0;
    // Bytes taken by Write() that have not reached the device yet; none where
    // Write() goes straight to the driver.
    virtual qint64 UnsentCount() { return 0; }
    // How long a write of that many bytes may take.
    virtual int32_t WriteLimitMs(qint64 bytes) const = 0;

    virtual qint64 Available() const = 0;
    virtual QByteArray Peek(qint64 maxBytes) = 0;
    virtual QByteArray Read(qint64 maxBytes) = 0;

    // The bits of this kind's line-state operation.
    virtual int32_t LineState() = 0;
    virtual int32_t Handle() const = 0;
    // Lets a wait on this port look again when the device reports progress;
    // a device that reports nothing is looked at on the waits' own intervals.
    virtual void AddWakeUps(BoundedWait&) const {}
    // Sleeps until the device can take more bytes or that long has passed;
    // false at once where the device cannot tell.
    virtual bool WaitWritable(int32_t) { return false; }

protected:
    // Writes to a non-blocking descriptor: what it took, 0 when it takes
    // nothing now, -1 when it refuses.
    static qint64 WriteToDevice(int fd, QByteArrayView data);
    // A write limit stretched by the retries.
    int32_t WithRetries(int64_t limitMs) const;
    // Looks at LineState() at this interval and reports every change.
    void WatchLineState(int intervalMs);
    void StopWatchingLineState() { m_lineWatch.stop(); }
    // Both events reach the owner's listeners from the event loop, and only
    // while this is still the owner's port.
    void ReportStatus(int32_t bits);
    void ReportDataArrived();

private:
    void PostWhileCurrent(std::function<void()> raise);

    DevicePortIO& m_owner;
    const StatusKind m_kind;
    int32_t m_retries = 0;
    QTimer m_lineWatch;
    int32_t m_lineState = 0;
};

} // namespace platform
