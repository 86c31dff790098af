#include "MDITabStrip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int kMinimumTabWidth = 8;
constexpr int kCaptionMargin = 16;
// A dragged tab keeps moving while the cursor stays within this many pixels of the row.
constexpr int kDragBand = 64;
} // namespace

void MDITabStrip::RefreshWindowList(const QList<WindowId>& windows)
{
    for (WindowId window : windows)
        if (!m_tabs.contains(window))
            m_tabs.append(window);
    for (qsizetype i = m_tabs.size() - 1; i >= 0; --i)
        if (!windows.contains(m_tabs.at(i)))
            m_tabs.removeAt(i);
    if (m_rects.size() != m_tabs.size())
        m_rects.resize(m_tabs.size());
    if (m_dragIndex > TabCount())
        m_dragIndex = 0;
}

int MDITabStrip::IndexByHwnd(WindowId window) const
{
    const qsizetype index = m_tabs.indexOf(window);
    return index < 0 ? -1 : int(index) + 1;
}

MDITabStrip::WindowId MDITabStrip::TabWindow(int position) const
{
    return position >= 1 && position <= TabCount() ? m_tabs.at(position - 1) : 0;
}

MDITabStrip::WindowId MDITabStrip::NextWindow(WindowId active) const
{
    const int position = IndexByHwnd(active);
    return position >= 1 ? TabWindow(position + 1) : 0;
}

MDITabStrip::WindowId MDITabStrip::PrevWindow(WindowId active) const
{
    const int position = IndexByHwnd(active);
    return position >= 1 ? TabWindow(position - 1) : 0;
}

QRect MDITabStrip::StripRect() const { return QRect(1, 1, std::max(0, m_width - 2), TabHeight - 3); }

int MDITabStrip::VisibleLimit() const
{
    return RightOf(StripRect()) - ButtonSize - (m_allowScroll ? 2 * ButtonSize : 0);
}

MDITabStrip::WindowChange MDITabStrip::Layout(int width, WindowId active, const CaptionWidth& captionWidth)
{
    m_width = width;
    const QRect strip = StripRect();
    m_rects.resize(m_tabs.size());
    int activeIndex = 0;
    for (int i = 0; i < TabCount(); ++i) {
        const int left = i == 0 ? strip.x() + 2 : RightOf(m_rects.at(i - 1));
        int tabWidth = kMinimumTabWidth;
        const bool isActive = m_tabs.at(i) == active;
        const int caption = captionWidth(m_tabs.at(i), isActive);
        if (caption > 0) {
            if (isActive)
                activeIndex = i + 1;
            tabWidth = caption + kCaptionMargin;
        }
        m_rects[i] = QRect(left, strip.y() + 2, tabWidth, BottomOf(strip) - strip.y() - 2);
    }

    m_squeezed = !m_allowScroll && !m_tabs.isEmpty() && RightOf(m_rects.constLast()) > RightOf(strip) - ButtonSize;
    if (m_squeezed) {
        const int each = (RightOf(strip) - ButtonSize - strip.x() - 4) / TabCount();
        const int left = m_rects.constFirst().x();
        for (int i = 0; i < TabCount(); ++i)
            m_rects[i] = QRect(left + i * each, m_rects.at(i).y(), each, m_rects.at(i).height());
    }

    WindowChange change;
    if (m_tabs.isEmpty()) {
        m_scrollOffset = 0;
        if (m_lastActive != 0) {
            m_lastActive = 0;
            change.due = true;
        }
        return change;
    }
    if (activeIndex > 0 && active != m_lastActive) {
        change = {true, active, m_lastActive};
        m_lastActive = active;
        const QRect& tab = m_rects.at(activeIndex - 1);
        const bool wholeInView =
            RightOf(tab) - m_scrollOffset <= RightOf(strip) - 3 * ButtonSize && tab.x() - m_scrollOffset >= strip.x();
        if (m_allowScroll && !wholeInView) {
            m_scrollOffset = tab.x() - ButtonSize;
            if (m_scrollOffset < ButtonSize + 1)
                m_scrollOffset = 0;
        }
    }
    ClampScroll();
    return change;
}

QRect MDITabStrip::ButtonArea() const
{
    const QRect strip = StripRect();
    const int limit = VisibleLimit();
    return QRect(limit, strip.y() + 3, RightOf(strip) - limit, strip.height());
}

QRect MDITabStrip::ButtonRect(Button button) const
{
    const QRect area = ButtonArea();
    switch (button) {
    case ScrollLeftButton:
        return QRect(area.x(), area.y(), ButtonSize, ButtonSize);
    case ScrollRightButton:
        return QRect(area.x() + ButtonSize, area.y(), ButtonSize, ButtonSize);
    case CloseButton:
        return m_allowScroll ? QRect(area.x() + 2 * ButtonSize, area.y(), ButtonSize, ButtonSize)
                             : QRect(area.x(), area.y(), area.width(), ButtonSize);
    case NoButton:
        break;
    }
    return {};
}

bool MDITabStrip::ButtonEnabled(Button button) const
{
    switch (button) {
    case ScrollLeftButton:
        return m_scrollOffset >= 1;
    case ScrollRightButton:
        return !m_tabs.isEmpty() && RightOf(m_rects.constLast()) - m_scrollOffset > ButtonArea().x();
    case CloseButton:
        return !m_tabs.isEmpty();
    case NoButton:
        break;
    }
    return false;
}

int MDITabStrip::ScrollStep() const
{
    if (m_tabs.isEmpty())
        return 0;
    int sum = 0;
    for (const QRect& r : m_rects)
        sum += r.width();
    const int average = sum / TabCount();
    return m_width > 2 * average ? m_width - average : m_width;
}

void MDITabStrip::ScrollLeft() { m_scrollOffset = std::max(0, m_scrollOffset - ScrollStep()); }

void MDITabStrip::ScrollRight()
{
    m_scrollOffset += ScrollStep();
    ClampScroll();
    m_scrollOffset = std::max(0, m_scrollOffset);
}

void MDITabStrip::ClampScroll()
{
    if (m_tabs.isEmpty())
        return;
    const int available = m_width - ButtonSize - (m_allowScroll ? 2 * ButtonSize : 0);
    const int last = RightOf(m_rects.constLast());
    if (available < last && last - m_scrollOffset < available)
        m_scrollOffset = last - available + 4;
    else if (available > last && m_scrollOffset >= 1)
        m_scrollOffset = 0;
}

int MDITabStrip::TabIndexAtCursor(QPoint point) const
{
    if (!m_tabs.isEmpty() && ButtonArea().contains(point))
        return 0;
    const QPoint content(point.x() + m_scrollOffset, point.y());
    for (int i = 0; i < TabCount(); ++i)
        if (m_rects.at(i).contains(content))
            return i + 1;
    return 0;
}

MDITabStrip::Button MDITabStrip::ButtonHitTest(QPoint point) const
{
    if (m_allowScroll) {
        if (ButtonEnabled(ScrollLeftButton) && ButtonRect(ScrollLeftButton).contains(point))
            return ScrollLeftButton;
        if (ButtonEnabled(ScrollRightButton) && ButtonRect(ScrollRightButton).contains(point))
            return ScrollRightButton;
    }
    if (!m_tabs.isEmpty() && ButtonRect(CloseButton).contains(point))
        return CloseButton;
    return NoButton;
}

bool MDITabStrip::IsOverEmptyArea(QPoint point) const
{
    if (TabIndexAtCursor(point) != 0)
        return false;
    if (m_tabs.isEmpty())
        return true;
    for (Button button : {ScrollLeftButton, ScrollRightButton, CloseButton})
        if (ButtonRect(button).contains(point))
            return false;
    return true;
}

void MDITabStrip::MoveTab(int from, int to)
{
    if (from < 1 || to < 1 || from > TabCount() || to > TabCount() || from == to)
        return;
    m_tabs.move(from - 1, to - 1);
    m_rects.move(from - 1, to - 1);
    // Widths travel with their tabs; the row closes up again from its first edge.
    int left = StripRect().x() + 2;
    for (QRect& r : m_rects) {
        r.moveLeft(left);
        left += r.width();
    }
    m_dragIndex = to;
}

bool MDITabStrip::DragTo(QPoint point)
{
    if (m_dragPending) {
        const int over = TabIndexAtCursor(point);
        if (over != m_dragIndex && std::abs(point.x() - m_dragStartX) <= m_rects.at(m_dragIndex - 1).width() / 2)
            return false;
        m_dragPending = false;
    }
    const int x = point.x() + m_scrollOffset;
    // The band is measured from a point two strip heights below the cursor, so it
    // reaches well into the documents and only a little above the strip.
    const int y = point.y() - 2 * TabHeight;
    const QRect& first = m_rects.constFirst();
    if (!(first.y() - kDragBand < y && y < BottomOf(first) + kDragBand))
        return false;
    int target = 0;
    if (x < first.x()) {
        target = 1;
    } else if (x > RightOf(m_rects.constLast())) {
        target = TabCount();
    } else {
        for (int i = 0; i < TabCount() && target == 0; ++i)
            if (m_rects.at(i).x() <= x && x <= RightOf(m_rects.at(i)))
                target = i + 1;
    }
    if (target == 0 || target == m_dragIndex)
        return false;
    MoveTab(m_dragIndex, target);
    m_dragPending = true;
    m_dragStartX = point.x();
    return true;
}

bool MDITabStrip::MouseMove(QPoint point)
{
    bool repaint = m_dragIndex != 0 && DragTo(point);
    const Button hit = ButtonHitTest(point);
    if (hit != m_hotButton) {
        m_hotButton = hit;
        repaint = true;
    }
    return repaint;
}

MDITabStrip::Reaction MDITabStrip::MousePress(QPoint point, MouseButton button)
{
    Reaction reaction;
    if (button != LeftMouse)
        return reaction;
    const int tab = TabIndexAtCursor(point);
    if (tab >= 1) {
        m_dragIndex = tab;
        m_dragPending = true;
        m_dragStartX = point.x();
        if (TabWindow(tab) != m_lastActive)
            reaction.activate = TabWindow(tab);
        return reaction;
    }
    const Button hit = ButtonHitTest(point);
    if (hit == NoButton)
        return reaction;
    m_hotButton = m_pressedButton = hit;
    if (hit == ScrollLeftButton) {
        ScrollLeft();
        m_repeating = true;
    } else if (hit == ScrollRightButton) {
        ScrollRight();
        m_repeating = true;
    }
    return reaction;
}

MDITabStrip::Reaction MDITabStrip::MouseRelease(QPoint point, MouseButton button)
{
    Reaction reaction;
    if (button == MiddleMouse) {
        const int tab = TabIndexAtCursor(point);
        if (tab >= 1 && m_dragIndex == 0) {
            reaction.event = Reaction::CloseWindow;
            reaction.window = TabWindow(tab);
        }
        return reaction;
    }
    m_repeating = false;
    if (m_dragIndex != 0) {
        const WindowId window = TabWindow(m_dragIndex);
        if (window != m_lastActive)
            reaction.activate = window;
        reaction.event = Reaction::TabClick;
        reaction.button = button;
        reaction.window = window;
        m_dragIndex = 0;
        return reaction;
    }
    if (m_pressedButton != NoButton) {
        const Button pressed = m_pressedButton;
        const Button released = ButtonHitTest(point);
        m_hotButton = m_pressedButton = NoButton;
        if (released == pressed && pressed == CloseButton) {
            reaction.event = Reaction::CloseWindow;
            reaction.window = m_lastActive;
        }
        return reaction;
    }
    const int tab = button == RightMouse ? TabIndexAtCursor(point) : 0;
    if (tab >= 1) {
        if (TabWindow(tab) != m_lastActive)
            reaction.activate = TabWindow(tab);
        reaction.event = Reaction::TabClick;
        reaction.window = TabWindow(tab);
    } else {
        reaction.event = Reaction::TabBarClick;
    }
    reaction.button = button;
    return reaction;
}

MDITabStrip::Reaction MDITabStrip::DoubleClick(QPoint point)
{
    Reaction reaction;
    if (IsOverEmptyArea(point))
        reaction.event = Reaction::NonClientDblClick;
    return reaction;
}

bool MDITabStrip::MouseLeave()
{
    if (m_pressedButton != NoButton || m_dragIndex != 0 || m_hotButton == NoButton)
        return false;
    m_hotButton = NoButton;
    return true;
}

bool MDITabStrip::RepeatTick()
{
    if (ButtonEnabled(ScrollLeftButton) && m_hotButton == ScrollLeftButton) {
        ScrollLeft();
        return true;
    }
    if (ButtonEnabled(ScrollRightButton) && m_hotButton == ScrollRightButton) {
        ScrollRight();
        return true;
    }
    return false;
}

int32_t MDITabStrip::BlendColor(int32_t colour1, int32_t colour2, int weight)
{
    int32_t blended = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (colour1 >> shift) & 0xFF;
        const double b = (colour2 >> shift) & 0xFF;
        const auto channel = int32_t(std::nearbyint(a * weight / 255.0 + b * (255 - weight) / 255.0));
        blended |= std::clamp(channel, 0, 255) << shift;
    }
    return blended;
}
