#include "CanvasTools.h"

#include <algorithm>

CanvasTools::CanvasTools(FontDocument& font, DrawingTools& tools) : m_font(font), m_tools(tools) {}

void CanvasTools::DefineCurrent()
{
    if (!m_font.IsDefined(m_font.CurrentChar)) {
        m_font.SetDefined(m_font.CurrentChar, true);
        m_font.MarkChanged();
    }
}

void CanvasTools::DrawAt(QPoint dot, bool set)
{
    DefineCurrent();
    m_tools.PenBlock(dot.x(), dot.y(), set);
}

void CanvasTools::MoveBounds(QPoint dot)
{
    const int c = m_font.CurrentChar;
    const auto width = int16_t(std::clamp(dot.x(), 0, m_font.MaxX + 1));
    const auto height = int16_t(std::clamp(dot.y(), 0, m_font.MaxY + 1));
    if (m_font.Width(c) != width || m_font.Height(c) != height) {
        m_font.Width(c) = width;
        m_font.Height(c) = height;
        m_font.MarkChanged();
    }
}

void CanvasTools::Press(QPoint dot, bool left, Keys keys)
{
    if (dot.x() < 0 || dot.y() < 0)
        return;
    switch (Tool) {
    case Draw:
        m_tools.SaveUndo();
        m_lockX = keys.ctrl;
        m_lockY = keys.alt;
        m_lock = dot;
        m_shiftLine = false;
        DrawAt(dot, left);
        if (left) {
            m_last = dot;
            m_stroking = true;
        }
        break;
    case Bind:
        MoveBounds(dot);
        break;
    case Select:
        m_selectionShown = false;
        m_corner1 = m_corner2 = dot;
        m_selecting = true;
        break;
    default:
        MarkerRows[size_t(Tool - TopLine)] = std::min(dot.y(), m_font.MaxY);
        break;
    }
}

void CanvasTools::Move(QPoint dot, bool left, bool right, Keys keys)
{
    if (!left && !right) {
        m_stroking = m_selecting = m_lockX = m_lockY = m_shiftLine = false;
        return;
    }
    if (Tool == Draw) {
        // Ctrl holds the column and Alt the row where the key was first seen.
        if (keys.ctrl && !m_lockX)
            m_lock.setX(dot.x());
        if (keys.alt && !m_lockY)
            m_lock.setY(dot.y());
        m_lockX = keys.ctrl;
        m_lockY = keys.alt;
        if (m_lockX)
            dot.setX(m_lock.x());
        if (m_lockY)
            dot.setY(m_lock.y());
        dot = QPoint(std::clamp(dot.x(), 0, m_font.MaxX + 1), std::clamp(dot.y(), 0, m_font.MaxY + 1));
        if (right) {
            DrawAt(dot, false);
            return;
        }
        if (!m_stroking) {
            m_stroking = true;
            m_last = dot;
        }
        if (keys.shift) {
            m_shiftLine = true;
            return;
        }
        DefineCurrent();
        if (LineDraw)
            m_tools.Segment(dot.x(), dot.y(), m_last.x(), m_last.y());
        m_tools.PenBlock(dot.x(), dot.y(), true);
        m_last = dot;
        return;
    }
    if (!left)
        return;
    switch (Tool) {
    case Bind:
        MoveBounds(dot);
        break;
    case Select:
        if (m_selecting && dot.x() >= 0 && dot.y() >= 0 && m_font.IsOnCanvas(dot.x(), dot.y())) {
            m_corner2 = dot;
            m_selectionShown = true;
        }
        break;
    case TopLine:
    case LowerCase:
    case Baseline:
        MarkerRows[size_t(Tool - TopLine)] = std::clamp(dot.y(), 0, m_font.MaxY);
        break;
    default:
        break;
    }
}

void CanvasTools::Release(QPoint dot, bool left)
{
    if (m_shiftLine && left && m_stroking)
        Move(dot, true, false, {m_lockX, m_lockY, false});
    if (m_selecting) {
        const QPoint a = m_corner1, b = m_corner2;
        m_corner1 = QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
        m_corner2 = QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
    }
    m_stroking = m_selecting = m_lockX = m_lockY = m_shiftLine = false;
}

void CanvasTools::SetTool(int tool)
{
    Tool = tool;
    if (tool == Select && m_corner1 != m_corner2)
        m_selectionShown = true;
    else if (tool != Select)
        m_selectionShown = false;
}

QRect CanvasTools::Selection() const
{
    const int x1 = std::min(m_corner1.x(), m_corner2.x()), x2 = std::max(m_corner1.x(), m_corner2.x());
    const int y1 = std::min(m_corner1.y(), m_corner2.y()), y2 = std::max(m_corner1.y(), m_corner2.y());
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

void CanvasTools::ShiftArrow(int dx, int dy)
{
    const int c = m_font.CurrentChar;
    switch (Tool) {
    case Draw:
        m_tools.SaveUndo();
        if (dx < 0)
            m_tools.ShiftLeft(c);
        else if (dx > 0)
            m_tools.ShiftRight(c);
        else if (dy < 0)
            m_tools.ShiftUp(c);
        else if (dy > 0)
            m_tools.ShiftDown(c);
        break;
    case Bind:
        MoveBounds(QPoint(std::max(0, m_font.Width(c) + dx), std::max(0, m_font.Height(c) + dy)));
        break;
    case Select: {
        m_tools.SaveUndo();
        QRect selection = Selection();
        const auto direction = dx < 0   ? DrawingTools::Left
                               : dx > 0 ? DrawingTools::Right
                               : dy < 0 ? DrawingTools::Up
                                        : DrawingTools::Down;
        m_tools.ShiftSelection(selection, direction);
        m_corner1 = selection.topLeft();
        m_corner2 = QPoint(selection.left() + selection.width(), selection.top() + selection.height());
        break;
    }
    default:
        MarkerRows[size_t(Tool - TopLine)] = std::clamp(MarkerRows[size_t(Tool - TopLine)] + dy, 0, m_font.MaxY);
        break;
    }
}
