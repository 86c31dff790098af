#include "cMDITabs.h"

#include "platform/WindowUnits.h"

#include <QApplication>
#include <QChildEvent>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace {
using Strip = MDITabStrip;

// System colours by their numbers, resolved through the palette.
enum SystemColour : uint32_t {
    ColourWindow = 5,
    ColourWindowText = 8,
    ColourButtonFace = 15,
    ColourButtonShadow = 16,
    ColourButtonHighlight = 20,
    ColourDarkShadow = 21,
};

QColor System(const QPalette& palette, SystemColour colour)
{
    return platform::ColorFromStored(int32_t(0x80000000u | colour), palette);
}

int32_t StoredOf(const QColor& colour) { return colour.red() | (colour.green() << 8) | (colour.blue() << 16); }

QColor Blend(const QPalette& palette, SystemColour first, SystemColour second, int weight)
{
    const int32_t rgb = Strip::BlendColor(StoredOf(System(palette, first)), StoredOf(System(palette, second)), weight);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// A line without its end point, as the strip's edges are measured.
void Line(QPainter& painter, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    const int dx = x2 > x1 ? -1 : (x2 < x1 ? 1 : 0);
    const int dy = y2 > y1 ? -1 : (y2 < y1 ? 1 : 0);
    painter.drawLine(x1, y1, x2 + dx, y2 + dy);
}

Strip::MouseButton StripButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return Strip::RightMouse;
    case Qt::MiddleButton:
        return Strip::MiddleMouse;
    default:
        return Strip::LeftMouse;
    }
}
} // namespace

cMDITabs::cMDITabs(QWidget* parent) : QWidget(parent), m_font(QStringLiteral("Tahoma")), m_selectedFont(m_font)
{
    m_font.setPointSizeF(8.25);
    m_selectedFont = m_font;
    m_selectedFont.setBold(true);
    setFixedHeight(Strip::TabHeight);
    setMouseTracking(true);
    m_tmr.setInterval(Strip::RepeatInterval);
    connect(&m_tmr, &QTimer::timeout, this, &cMDITabs::RepeatTimer_Tick);
}

cMDITabs::~cMDITabs() { Detach(); }

QSize cMDITabs::sizeHint() const { return QSize(Strip::TabHeight * 10, Strip::TabHeight); }

void cMDITabs::setAllowScroll(bool allow)
{
    m_strip.setAllowScroll(allow);
    ForceRefresh();
}

void cMDITabs::setShowTabs(bool show)
{
    if (show == m_showTabs)
        return;
    m_showTabs = show;
    setVisible(show);
    ForceRefresh();
}

void cMDITabs::Attach(QMdiArea* area)
{
    Detach();
    if (!area)
        return;
    m_area = area;
    area->viewport()->installEventFilter(this);
    for (QMdiSubWindow* window : area->subWindowList())
        window->installEventFilter(this);
    connect(area, &QMdiArea::subWindowActivated, this, &cMDITabs::ForceRefresh);
    ForceRefresh();
}

void cMDITabs::Detach()
{
    if (m_area) {
        m_area->viewport()->removeEventFilter(this);
        for (QMdiSubWindow* window : m_area->subWindowList())
            window->removeEventFilter(this);
        disconnect(m_area, nullptr, this, nullptr);
    }
    m_area = nullptr;
}

bool cMDITabs::eventFilter(QObject* watched, QEvent* event)
{
    if (m_area && watched == m_area->viewport()) {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* window = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                window->installEventFilter(this);
            QMetaObject::invokeMethod(this, &cMDITabs::ForceRefresh, Qt::QueuedConnection);
        } else if (event->type() == QEvent::ChildRemoved) {
            // The area forgets the window after this event.
            QMetaObject::invokeMethod(this, &cMDITabs::ForceRefresh, Qt::QueuedConnection);
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // The area hides and shows a maximized window again when another one
        // takes over; read the windows once that has settled, so a tab keeps its place.
        QMetaObject::invokeMethod(this, &cMDITabs::ForceRefresh, Qt::QueuedConnection);
        break;
    case QEvent::WindowTitleChange:
        ForceRefresh();
        break;
    default:
        break;
    }
    return false;
}

MDITabStrip::WindowId cMDITabs::IdOf(QMdiSubWindow* window) { return reinterpret_cast<Strip::WindowId>(window); }

QMdiSubWindow* cMDITabs::WindowOf(Strip::WindowId id) const
{
    if (m_area)
        for (QMdiSubWindow* window : m_area->subWindowList())
            if (IdOf(window) == id)
                return window;
    return nullptr;
}

QMdiSubWindow* cMDITabs::ActiveChild() const { return m_area ? m_area->currentSubWindow() : nullptr; }

void cMDITabs::ActivateChild(QMdiSubWindow* window)
{
    if (m_area && window)
        m_area->setActiveSubWindow(window);
}

void cMDITabs::ForceRefresh()
{
    Relayout();
    update();
}

void cMDITabs::Relayout()
{
    QList<Strip::WindowId> windows;
    if (m_area && m_showTabs)
        for (QMdiSubWindow* window : m_area->subWindowList(QMdiArea::CreationOrder))
            if (!window->isHidden())
                windows.append(IdOf(window));
    m_strip.RefreshWindowList(windows);
    const auto captionWidth = [this](Strip::WindowId id, bool active) {
        const QMdiSubWindow* window = WindowOf(id);
        const QString caption = window ? window->windowTitle() : QString();
        return caption.isEmpty() ? 0 : QFontMetrics(active ? m_selectedFont : m_font).horizontalAdvance(caption);
    };
    const Strip::WindowChange change = m_strip.Layout(width(), IdOf(ActiveChild()), captionWidth);
    if (change.due)
        emit WindowChanged(WindowOf(change.hWnd), WindowOf(change.PrevhWnd));
}

void cMDITabs::ScrollLeft()
{
    m_strip.ScrollLeft();
    ForceRefresh();
}

void cMDITabs::ScrollRight()
{
    m_strip.ScrollRight();
    ForceRefresh();
}

bool cMDITabs::TabProcessCheck(QPoint point) const
{
    return QApplication::activeWindow() && point.x() > 0 && point.x() < width() && point.y() > 0 &&
           point.y() < Strip::TabHeight;
}

void cMDITabs::NextWindow() { ActivateChild(WindowOf(m_strip.NextWindow(IdOf(ActiveChild())))); }

void cMDITabs::PrevWindow() { ActivateChild(WindowOf(m_strip.PrevWindow(IdOf(ActiveChild())))); }

int cMDITabs::IndexByHwnd(QMdiSubWindow* window) const { return m_strip.IndexByHwnd(IdOf(window)); }

void cMDITabs::ChangeToHwnd(QMdiSubWindow* window) { ActivateChild(window); }

void cMDITabs::ChangeToButton(int position) { ActivateChild(WindowOf(m_strip.TabWindow(position))); }

void cMDITabs::SetClientDraw(bool on)
{
    if (!m_area)
        return;
    m_area->viewport()->setUpdatesEnabled(on);
    if (on) {
        m_area->viewport()->update();
        update();
    }
}

void cMDITabs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void cMDITabs::React(const Strip::Reaction& reaction, QPoint point)
{
    if (reaction.activate)
        ActivateChild(WindowOf(reaction.activate));
    switch (reaction.event) {
    case Strip::Reaction::None:
        break;
    case Strip::Reaction::TabClick:
        emit TabClick(reaction.button, WindowOf(reaction.window), point.x(), point.y());
        break;
    case Strip::Reaction::TabBarClick:
        emit TabBarClick(reaction.button, point.x(), point.y());
        break;
    case Strip::Reaction::CloseWindow:
        emit CloseWindow(WindowOf(reaction.window));
        ForceRefresh();
        break;
    case Strip::Reaction::NonClientDblClick:
        emit NonClientDblClick();
        break;
    }
    update();
}

void cMDITabs::mousePressEvent(QMouseEvent* event)
{
    const Strip::Reaction reaction = m_strip.MousePress(event->position().toPoint(), StripButton(event->button()));
    UpdateRepeatTimer();
    React(reaction, event->position().toPoint());
}

void cMDITabs::mouseMoveEvent(QMouseEvent* event)
{
    if (m_strip.MouseMove(event->position().toPoint()))
        update();
}

void cMDITabs::mouseReleaseEvent(QMouseEvent* event)
{
    const Strip::Reaction reaction = m_strip.MouseRelease(event->position().toPoint(), StripButton(event->button()));
    UpdateRepeatTimer();
    React(reaction, event->position().toPoint());
}

void cMDITabs::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        React(m_strip.DoubleClick(event->position().toPoint()), event->position().toPoint());
}

void cMDITabs::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_strip.MouseLeave())
        update();
}

void cMDITabs::wheelEvent(QWheelEvent* event)
{
    if (!TabProcessCheck(event->position().toPoint())) {
        event->ignore();
        return;
    }
    if (event->angleDelta().y() > 0)
        NextWindow();
    else
        PrevWindow();
    event->accept();
}

void cMDITabs::RepeatTimer_Tick()
{
    if (m_strip.RepeatTick())
        ForceRefresh();
}

void cMDITabs::UpdateRepeatTimer()
{
    if (!m_strip.Repeating())
        m_tmr.stop();
    else if (!m_tmr.isActive())
        m_tmr.start();
}

void cMDITabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRect strip = m_strip.StripRect();
    painter.fillRect(rect(), Blend(pal, ColourButtonFace, ColourWindow, 80));
    painter.setPen(System(pal, ColourButtonFace));
    Line(painter, strip.x(), Strip::TabHeight - 1, Strip::RightOf(strip) - 1, Strip::TabHeight - 1);
    Line(painter, strip.x(), Strip::TabHeight - 2, Strip::RightOf(strip) - 1, Strip::TabHeight - 2);
    if (m_strip.TabCount() == 0)
        return;

    const int limit = m_strip.VisibleLimit();
    const int activePosition = m_strip.IndexByHwnd(m_strip.LastActiveWindow());
    bool activeDrawn = false;
    for (int i = 1; i <= m_strip.TabCount(); ++i) {
        const QRect r = m_strip.TabRect(i).translated(-m_strip.ScrollOffset(), 0);
        if (r.x() > limit)
            break;
        DrawTab(painter, i, i == activePosition);
        if (i == activePosition)
            activeDrawn = std::min(Strip::RightOf(r), limit) >= 0;
    }
    painter.setPen(System(pal, ColourButtonHighlight));
    const int baseline = Strip::BottomOf(strip) - 1;
    if (!activeDrawn)
        Line(painter, strip.x(), baseline, Strip::RightOf(strip), baseline);
    if (Strip::RightOf(strip) > limit)
        Line(painter, limit, baseline, Strip::RightOf(strip), baseline);

    if (m_strip.AllowScroll()) {
        DrawButton(painter, Strip::ScrollLeftButton);
        DrawButton(painter, Strip::ScrollRightButton);
    }
    DrawButton(painter, Strip::CloseButton);
}

void cMDITabs::DrawTab(QPainter& painter, int position, bool active) const
{
    const QPalette& pal = palette();
    const QRect strip = m_strip.StripRect();
    const int limit = m_strip.VisibleLimit();
    QRect r = m_strip.TabRect(position).translated(-m_strip.ScrollOffset(), 0);
    const bool clipped = Strip::RightOf(r) > limit;
    if (clipped)
        r.setWidth(limit - r.x());
    const int left = r.x();
    const int top = r.y();
    const int right = Strip::RightOf(r);
    const int bottom = Strip::BottomOf(r);

    if (active) {
        painter.fillRect(QRect(QPoint(std::max(left, 1), top), QPoint(right - 1, bottom - 1)),
                         System(pal, ColourButtonFace));
        painter.setPen(System(pal, ColourButtonHighlight));
        Line(painter, strip.x(), bottom - 1, left, bottom - 1);
        Line(painter, left, bottom - 1, left, top);
        Line(painter, left, top, right - 1, top);
        if (!clipped) {
            Line(painter, right - 1, bottom - 1, Strip::RightOf(strip) - 1, bottom - 1);
            painter.setPen(System(pal, ColourDarkShadow));
            Line(painter, right - 1, top + 1, right - 1, bottom);
        }
    } else if (!clipped && position + 1 != m_strip.IndexByHwnd(m_strip.LastActiveWindow())) {
        painter.setPen(System(pal, ColourButtonShadow));
        Line(painter, right - 1, top + 3, right - 1, bottom - 2);
    }

    const QMdiSubWindow* window = WindowOf(m_strip.TabWindow(position));
    const QFont& font = active ? m_selectedFont : m_font;
    const QRect textRect = r.adjusted(8, 0, -8, 0);
    QString caption = window ? window->windowTitle() : QString();
    if (m_strip.Squeezed())
        caption = QFontMetrics(font).elidedText(caption, Qt::ElideRight, std::max(0, textRect.width()));
    painter.setFont(font);
    painter.setPen(System(pal, active ? ColourWindowText : ColourDarkShadow));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

void cMDITabs::DrawButton(QPainter& painter, Strip::Button button) const
{
    const QPalette& pal = palette();
    const QRect r = m_strip.ButtonRect(button);
    const bool enabled = m_strip.ButtonEnabled(button);
    QRect inner = r.adjusted(2, 2, -2, -2);
    const int left = r.x();
    const int top = r.y();
    const int right = Strip::RightOf(r);
    const int bottom = Strip::BottomOf(r);
    const bool hot = enabled && m_strip.HotButton() == button;
    if (hot) {
        const bool sunken = m_strip.PressedButton() == button;
        painter.setPen(System(pal, sunken ? ColourDarkShadow : ColourButtonHighlight));
        Line(painter, left, bottom - 1, left, top);
        Line(painter, left, top, right - 1, top);
        painter.setPen(System(pal, sunken ? ColourButtonHighlight : ColourDarkShadow));
        Line(painter, right - 1, top + 1, right - 1, bottom - 1);
        Line(painter, right - 1, bottom - 1, left + 1, bottom - 1);
        if (sunken)
            inner.translate(1, 1);
    }

    const QColor glyph = enabled ? System(pal, ColourDarkShadow) : Blend(pal, ColourButtonFace, ColourDarkShadow, 192);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(inner).center();
    if (button == Strip::CloseButton) {
        painter.setPen(QPen(glyph, 1.5));
        painter.drawLine(QPointF(c.x() - 3.5, c.y() - 3.5), QPointF(c.x() + 3.5, c.y() + 3.5));
        painter.drawLine(QPointF(c.x() - 3.5, c.y() + 3.5), QPointF(c.x() + 3.5, c.y() - 3.5));
    } else {
        const double tip = button == Strip::ScrollLeftButton ? -2.5 : 2.5;
        QPainterPath arrow;
        arrow.moveTo(c.x() + tip, c.y());
        arrow.lineTo(c.x() - tip, c.y() - 4);
        arrow.lineTo(c.x() - tip, c.y() + 4);
        arrow.closeSubpath();
        painter.fillPath(arrow, glyph);
    }
    painter.restore();
}
