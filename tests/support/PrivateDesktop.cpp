#include "support/PrivateDesktop.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

// Last: Xlib's macros (None, Status, Bool) would rename what Qt's headers declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qvtest {
namespace {

constexpr int kManagerTimeoutMs = 20000;
constexpr int kManagerExitTimeoutMs = 5000;

// A window that goes while it is read is no reason to end the test: the call
// that met the error answers as failed.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

} // namespace

PrivateDesktop::PrivateDesktop()
{
    if (Display().empty())
        return;
    XSetErrorHandler(IgnoreError);
    m_connection = XOpenDisplay(Display().c_str());
    if (!m_connection) {
        m_managerFailure = QStringLiteral("the X server takes no connection");
        return;
    }
    StartWindowManager();
}

PrivateDesktop::~PrivateDesktop()
{
    if (m_manager.state() != QProcess::NotRunning) {
        m_manager.terminate();
        if (!m_manager.waitForFinished(kManagerExitTimeoutMs)) {
            m_manager.kill();
            m_manager.waitForFinished();
        }
    }
    if (m_connection)
        XCloseDisplay(m_connection);
}

// The manager reads the configuration and theme every installation has, not
// the developer's own nor the test's private folders, and holds the screen
// once it has announced itself on the root window.
void PrivateDesktop::StartWindowManager()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        m_managerFailure = QStringLiteral("openbox is missing (scripts/install-deps installs it)");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(Display()));
    environment.insert(QStringLiteral("HOME"), m_managerHome.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_managerHome.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_managerHome.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_managerHome.filePath(QStringLiteral("data")));
    for (const char* variable : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
        environment.remove(QString::fromLatin1(variable));
    m_manager.setProcessEnvironment(environment);
    m_manager.setStandardOutputFile(QProcess::nullDevice());
    m_manager.setStandardErrorFile(QProcess::nullDevice());
    m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    const QDeadlineTimer deadline(kManagerTimeoutMs);
    while (!WindowManagerRuns()) {
        if (m_manager.state() == QProcess::NotRunning || deadline.hasExpired()) {
            m_managerFailure = QStringLiteral("openbox did not take the screen");
            return;
        }
        QThread::msleep(5);
    }
}

// The manager owns the screen's manager selection, and names its check
// window on the root once it is set up.
bool PrivateDesktop::WindowManagerRuns() const
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* value = nullptr;
    const bool announced = XGetWindowProperty(m_connection, DefaultRootWindow(m_connection),
                                              XInternAtom(m_connection, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                                              XA_WINDOW, &type, &format, &count, &left, &value) == Success &&
                           count == 1;
    if (value)
        XFree(value);
    return announced && XGetSelectionOwner(m_connection, XInternAtom(m_connection, "WM_S0", False)) != 0;
}

bool PrivateDesktop::Shows(unsigned long window) const
{
    XWindowAttributes attributes;
    return m_connection && XGetWindowAttributes(m_connection, window, &attributes) &&
           attributes.map_state == IsViewable;
}

QRect PrivateDesktop::Frame(unsigned long window) const
{
    if (!m_connection)
        return {};
    // The manager's frame is the window's ancestor that is a child of the root.
    Window frame = window;
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_connection, frame, &root, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root)
            break;
        frame = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_connection, frame, &attributes))
        return {};
    return QRect(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                 attributes.height + 2 * attributes.border_width);
}

QRect PrivateDesktop::Area(unsigned long window) const
{
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!m_connection || !XGetWindowAttributes(m_connection, window, &attributes) ||
        !XTranslateCoordinates(m_connection, window, DefaultRootWindow(m_connection), 0, 0, &x, &y, &child))
        return {};
    return QRect(x, y, attributes.width, attributes.height);
}

QRect PrivateDesktop::Screen() const
{
    if (!m_connection)
        return {};
    return QRect(0, 0, DisplayWidth(m_connection, DefaultScreen(m_connection)),
                 DisplayHeight(m_connection, DefaultScreen(m_connection)));
}

QImage PrivateDesktop::Picture(const QRect& area) const
{
    if (!m_connection)
        return {};
    const QRect shown = area & Screen();
    if (shown.isEmpty())
        return {};
    XImage* image = XGetImage(m_connection, DefaultRootWindow(m_connection), shown.x(), shown.y(),
                              unsigned(shown.width()), unsigned(shown.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage picture;
    // The private server's screen: 24 colour bits in 32-bit pixels, red highest.
    if (image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
        image->blue_mask == 0xff)
        picture = QImage(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                         image->bytes_per_line, QImage::Format_RGB32)
                      .copy();
    XDestroyImage(image);
    return picture;
}

} // namespace qvtest
