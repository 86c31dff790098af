#include "editor/mdlDesktopRgn.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

namespace mdlDesktopRgn {

bool IsInsideMonitors(const QRect& rect, const QList<QRect>& monitors)
{
    if (monitors.isEmpty())
        return false;
    QRegion desktop;
    for (const QRect& monitor : monitors)
        desktop += monitor;
    return QRegion(rect).subtracted(desktop).isEmpty();
}

bool IsWindowInsideDesktop(const QRect& window)
{
    QList<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.append(screen->geometry());
    return IsInsideMonitors(window, monitors);
}

} // namespace mdlDesktopRgn
