#pragma once
// Whether a window lies wholly on the monitors that are attached now.

#include <QList>
#include <QRect>

namespace mdlDesktopRgn {

// True when the rectangle lies wholly inside the union of the monitor
// rectangles; false when there are none.
bool IsInsideMonitors(const QRect& rect, const QList<QRect>& monitors);

// The same for a window's rectangle (screen coordinates) and the monitors of now.
bool IsWindowInsideDesktop(const QRect& window);

} // namespace mdlDesktopRgn
