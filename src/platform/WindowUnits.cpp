#include "WindowUnits.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {
double LogicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// Measures are converted in double precision and held within the target's range.
template <typename T> T Rounded(double value)
{
    return T(
        std::clamp(std::round(value), double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max())));
}

QPalette::ColorRole RoleOfSystemColor(uint32_t index)
{
    switch (index) {
    case 0x05:
        return QPalette::Base; // window background
    case 0x08:
        return QPalette::Text; // window text
    case 0x0D:
        return QPalette::Highlight;
    case 0x0E:
        return QPalette::HighlightedText;
    case 0x0F:
        return QPalette::Button; // button face
    case 0x10:
        return QPalette::Dark; // button shadow
    case 0x12:
        return QPalette::ButtonText;
    case 0x14:
        return QPalette::Light; // button highlight
    case 0x15:
        return QPalette::Shadow; // darkest 3-D shadow
    case 0x17:
        return QPalette::ToolTipText; // info text
    case 0x18:
        return QPalette::ToolTipBase; // info background
    default:
        return QPalette::Window;
    }
}
} // namespace

int PixelsFromTwips(int32_t twips) { return Rounded<int>(double(twips) * LogicalDpi() / kTwipsPerInch); }

int32_t TwipsFromPixels(int pixels) { return Rounded<int32_t>(double(pixels) * kTwipsPerInch / LogicalDpi()); }

QRect BoundedToArea(const QRect& placement, const QRect& area)
{
    const int width = std::clamp(placement.width(), 0, area.width());
    const int height = std::clamp(placement.height(), 0, area.height());
    return QRect(std::clamp(placement.left(), area.left(), area.left() + area.width() - width),
                 std::clamp(placement.top(), area.top(), area.top() + area.height() - height), width, height);
}

QRect BoundedToScreens(const QRect& placement)
{
    const QScreen* screen = QGuiApplication::screenAt(placement.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? BoundedToArea(placement, screen->availableGeometry()) : placement;
}

QColor ColorFromStored(int32_t rgb, const QPalette& palette)
{
    const auto value = uint32_t(rgb);
    if ((value & 0xFF000000u) == 0x80000000u)
        return palette.color(RoleOfSystemColor(value & 0xFFu));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace platform
