#include "DrawingTools.h"

#include <cmath>
#include <cstdlib>

DrawingTools::DrawingTools(FontDocument& font)
    : m_font(font),
      m_undo(FontDocument::DotsPerChar, 0),
      m_clip(FontDocument::DotsPerChar, 0)
{
}

bool DrawingTools::SetDot(int x, int y, bool set)
{
    if (x < 0 || y < 0 || !m_font.IsOnCanvas(x, y))
        return false;
    uint8_t& dot = m_font.Dot(x, y, m_font.CurrentChar);
    const uint8_t value = set ? FontDocument::Ink : 0;
    if (dot == value)
        return false;
    dot = value;
    return true;
}

std::vector<QPoint> DrawingTools::PenBlock(int x, int y, bool set)
{
    std::vector<QPoint> changed;
    for (int dy = 0; dy < PenSize; ++dy)
        for (int dx = 0; dx < PenSize; ++dx)
            if (SetDot(x + dx, y + dy, set))
                changed.emplace_back(x + dx, y + dy);
    if (PenSize > 0)
        m_font.MarkChanged();
    return changed;
}

std::vector<QPoint> DrawingTools::Segment(int x0, int y0, int x1, int y1)
{
    std::vector<QPoint> changed;
    const auto draw = [&](int x, int y) {
        const std::vector<QPoint> dots = PenBlock(x, y, true);
        changed.insert(changed.end(), dots.begin(), dots.end());
    };
    // Rounding halves to even, as the default floating-point mode does.
    if (std::abs(y1 - y0) < std::abs(x1 - x0)) {
        const double slope = double(y1 - y0) / double(x1 - x0);
        const double offset = y0 - slope * x0;
        const int step = x1 > x0 ? 1 : -1;
        for (int x = x0; x != x1;) {
            x += step;
            draw(x, int(std::nearbyint(slope * x + offset)));
        }
    } else if (y1 != y0) {
        const double slope = double(x1 - x0) / double(y1 - y0);
        const double offset = x0 - slope * y0;
        const int step = y1 > y0 ? 1 : -1;
        for (int y = y0; y != y1;) {
            y += step;
            draw(int(std::nearbyint(slope * y + offset)), y);
        }
    }
    return changed;
}

void DrawingTools::CopyCanvas(const std::vector<uint8_t>& from, int fromChar, std::vector<uint8_t>& to,
                              int toChar) const
{
    const size_t fromBase = size_t(fromChar) * FontDocument::DotsPerChar;
    const size_t toBase = size_t(toChar) * FontDocument::DotsPerChar;
    for (int y = 0; y <= m_font.MaxY; ++y)
        for (int x = 0; x <= m_font.MaxX; ++x) {
            const size_t offset = size_t(y) * FontDocument::Columns + size_t(x);
            to[toBase + offset] = from[fromBase + offset];
        }
}

void DrawingTools::SaveUndo()
{
    CopyCanvas(m_font.FontBitmap, m_font.CurrentChar, m_undo, 0);
    m_undoChar = m_font.CurrentChar;
    m_undoValid = true;
}

bool DrawingTools::RestoreUndo()
{
    if (!m_undoValid)
        return false;
    m_font.CurrentChar = m_undoChar;
    CopyCanvas(m_undo, 0, m_font.FontBitmap, m_undoChar);
    m_undoValid = false;
    m_font.MarkChanged();
    return true;
}

void DrawingTools::Clear()
{
    SaveUndo();
    m_font.ClearCharacter(m_font.CurrentChar);
    m_font.MarkChanged();
}

void DrawingTools::Copy() { CopyCanvas(m_font.FontBitmap, m_font.CurrentChar, m_clip, 0); }

void DrawingTools::Cut()
{
    SaveUndo();
    Copy();
    m_font.ClearCharacter(m_font.CurrentChar);
    m_font.MarkChanged();
}

void DrawingTools::Paste()
{
    SaveUndo();
    CopyCanvas(m_clip, 0, m_font.FontBitmap, m_font.CurrentChar);
    m_font.MarkChanged();
}

void DrawingTools::Invert()
{
    SaveUndo();
    for (int y = 0; y <= m_font.MaxY; ++y)
        for (int x = 0; x <= m_font.MaxX; ++x) {
            uint8_t& dot = m_font.Dot(x, y, m_font.CurrentChar);
            dot = dot == FontDocument::Ink ? 0 : FontDocument::Ink;
        }
    m_font.MarkChanged();
}

// Column x takes column x + step; the column the dots leave gets the far
// edge's former dots when wrapping, else nothing.
void DrawingTools::ShiftColumns(int c, int step)
{
    const int last = m_font.MaxX;
    for (int y = 0; y <= m_font.MaxY; ++y) {
        const uint8_t edge = m_font.Dot(step > 0 ? 0 : last, y, c);
        if (step > 0)
            for (int x = 0; x < last; ++x)
                m_font.Dot(x, y, c) = m_font.Dot(x + 1, y, c);
        else
            for (int x = last; x > 0; --x)
                m_font.Dot(x, y, c) = m_font.Dot(x - 1, y, c);
        m_font.Dot(step > 0 ? last : 0, y, c) = WrapShift ? edge : 0;
    }
    m_font.MarkChanged();
}

void DrawingTools::ShiftRows(int c, int step)
{
    const int last = m_font.MaxY;
    for (int x = 0; x <= m_font.MaxX; ++x) {
        const uint8_t edge = m_font.Dot(x, step > 0 ? 0 : last, c);
        if (step > 0)
            for (int y = 0; y < last; ++y)
                m_font.Dot(x, y, c) = m_font.Dot(x, y + 1, c);
        else
            for (int y = last; y > 0; --y)
                m_font.Dot(x, y, c) = m_font.Dot(x, y - 1, c);
        m_font.Dot(x, step > 0 ? last : 0, c) = WrapShift ? edge : 0;
    }
    m_font.MarkChanged();
}

void DrawingTools::ShiftLeft(int c) { ShiftColumns(c, 1); }
void DrawingTools::ShiftRight(int c) { ShiftColumns(c, -1); }
void DrawingTools::ShiftUp(int c) { ShiftRows(c, 1); }
void DrawingTools::ShiftDown(int c) { ShiftRows(c, -1); }

void DrawingTools::ShiftSelection(QRect& selection, Direction direction)
{
    const int dx = direction == Left ? -1 : direction == Right ? 1 : 0;
    const int dy = direction == Up ? -1 : direction == Down ? 1 : 0;
    const int c = m_font.CurrentChar;
    // Walk against the move so that no dot is copied twice.
    const int x1 = selection.left(), x2 = selection.left() + selection.width();
    const int y1 = selection.top(), y2 = selection.top() + selection.height();
    for (int i = 0; i < y2 - y1; ++i) {
        const int y = dy > 0 ? y2 - 1 - i : y1 + i;
        for (int j = 0; j < x2 - x1; ++j) {
            const int x = dx > 0 ? x2 - 1 - j : x1 + j;
            const int tx = x + dx, ty = y + dy;
            if (x < 0 || y < 0 || x > FontDocument::BufferMaxX || y > FontDocument::BufferMaxY || tx < 0 || ty < 0 ||
                tx > FontDocument::BufferMaxX || ty > FontDocument::BufferMaxY)
                continue;
            m_font.Dot(tx, ty, c) = m_font.Dot(x, y, c);
        }
    }
    selection.translate(dx, dy);
    m_font.MarkChanged();
}
