#pragma once
// The mouse on the canvas, in dots: strokes of the pen joined by straight
// segments, axis locks, Shift lines, the bounds, the selection and the markers.

#include "DrawingTools.h"

#include <QPoint>
#include <QRect>

#include <array>

class CanvasTools {
public:
    enum ToolKind { Draw = 0, Bind = 1, Select = 3, TopLine = 4, LowerCase = 5, Baseline = 6 };
    struct Keys {
        bool ctrl = false;
        bool alt = false;
        bool shift = false;
    };

    CanvasTools(FontDocument& font, DrawingTools& tools);

    int Tool = Draw;
    bool LineDraw = true;
    // Rows of the top line, the lower-case marker and the baseline.
    std::array<int, 3> MarkerRows{6, 13, 29};

    void Press(QPoint dot, bool left, Keys keys);
    void Move(QPoint dot, bool left, bool right, Keys keys);
    void Release(QPoint dot, bool left);

    // Chooses a tool; a selection shows only while Select is chosen.
    void SetTool(int tool);
    int PenSize() const { return m_tools.PenSize; }
    // The half-open selection (columns left … right − 1); empty when none.
    QRect Selection() const;
    bool SelectionShown() const { return m_selectionShown; }
    // Moves with the shift arrows, as the chosen tool says (dx, dy each −1, 0 or 1).
    void ShiftArrow(int dx, int dy);

private:
    void DrawAt(QPoint dot, bool set);
    void DefineCurrent();
    void MoveBounds(QPoint dot);

    FontDocument& m_font;
    DrawingTools& m_tools;
    bool m_stroking = false;
    QPoint m_last;
    bool m_lockX = false;
    bool m_lockY = false;
    QPoint m_lock;
    bool m_shiftLine = false;
    bool m_selecting = false;
    bool m_selectionShown = false;
    QPoint m_corner1;
    QPoint m_corner2;
};
