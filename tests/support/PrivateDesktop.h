#pragma once
// A desktop of a test's own: a private X server with a window manager on it,
// as a person's desktop has, and the screen read back: where a window stands
// with the frame its manager gave it, and what the screen shows there.

#include "support/PrivateXServer.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <string>

struct _XDisplay;

namespace qvtest {

class PrivateDesktop {
public:
    PrivateDesktop();
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    // Empty when no X server could be started.
    const std::string& Display() const { return m_server.Display(); }
    // Why the window manager does not run; empty once it manages the screen.
    const QString& WindowManagerFailure() const { return m_managerFailure; }

    // Whether the window is on the screen.
    bool Shows(unsigned long window) const;
    // The window with the frame its manager put around it, on the screen;
    // empty when the window is gone.
    QRect Frame(unsigned long window) const;
    // The window's own area on the screen; empty when the window is gone.
    QRect Area(unsigned long window) const;
    // The whole screen; empty without a server.
    QRect Screen() const;
    // What the screen shows over the area, whichever window it belongs to;
    // null when it cannot be read.
    QImage Picture(const QRect& area) const;

private:
    bool WindowManagerRuns() const;
    void StartWindowManager();

    PrivateXServer m_server;
    _XDisplay* m_connection = nullptr;
    QTemporaryDir m_managerHome;
    QProcess m_manager;
    QString m_managerFailure;
};

} // namespace qvtest
