#pragma once
// What the drawing tools do to the dots of the current character: the square
// pen, straight segments, the selection, one-level undo, the clip buffer and
// the one-dot shifts. Every change marks the font changed.

#include "FontDocument.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

class DrawingTools {
public:
    explicit DrawingTools(FontDocument& font);

    int PenSize = 1;
    bool WrapShift = false;

    // Sets (or clears) the pen block at the dot, on the canvas only. Returns
    // the dots whose state changed.
    std::vector<QPoint> PenBlock(int x, int y, bool set);
    // Draws the pen along the straight segment from (x0, y0) to (x1, y1), one
    // dot per step along the longer axis; the start dot is not drawn.
    std::vector<QPoint> Segment(int x0, int y0, int x1, int y1);

    void SaveUndo();
    // Returns whether a copy was restored; it may switch the current character.
    bool RestoreUndo();
    void DropUndo() { m_undoValid = false; }

    void Clear();
    void Copy();
    void Cut();
    void Paste();
    void Invert();

    void ShiftLeft(int c);
    void ShiftRight(int c);
    void ShiftUp(int c);
    void ShiftDown(int c);

    enum Direction { Down = 1, Up = 2, Left = 3, Right = 4 };
    // Moves the dots of the half-open rectangle by one; the rectangle follows.
    // The row or column it leaves keeps its dots.
    void ShiftSelection(QRect& selection, Direction direction);

private:
    void CopyCanvas(const std::vector<uint8_t>& from, int fromChar, std::vector<uint8_t>& to, int toChar) const;
    void ShiftColumns(int c, int step);
    void ShiftRows(int c, int step);
    bool SetDot(int x, int y, bool set);

    FontDocument& m_font;
    std::vector<uint8_t> m_undo;
    int m_undoChar = 0;
    bool m_undoValid = false;
    std::vector<uint8_t> m_clip;
};
