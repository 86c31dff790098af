#pragma once
// The canvas window: the current character magnified, with grid, canvas edge,
// bound lines, marker lines, selection and the pen preview; the mouse edits it.

#include "CanvasTools.h"

#include <QColor>
#include <QWidget>

class QScrollBar;

class FrmEdit : public QWidget {
    Q_OBJECT
public:
    FrmEdit(FontDocument& font, CanvasTools& tools, QWidget* parent = nullptr);

    int Zoom = 4;
    bool GridShown = true;
    bool GuideBlockOn = true;
    bool MarkerLinesShown = true;
    QColor GridColor{211, 211, 211};
    QColor EdgeColor{255, 0, 0};
    QColor BoundColor{255, 0, 255};
    QColor BackColor{255, 255, 255};
    QColor InkColor{0, 0, 0};
    QColor GuideInkColor{0, 0, 255};
    QColor GuideEmptyColor{0, 255, 0};
    QColor MarkerColors[3] = {{0, 128, 0}, {128, 0, 0}, {0, 0, 255}};

    // Lays the window out for its size and zoom.
    void WinChange();
    // Shows the document again after a change the window did not make.
    void PicEdit_Paint();
    int ScrollX() const;
    int ScrollY() const;
    // The picture, which the mouse works on.
    QWidget* Picture() const { return m_picture; }

    void PaintPicture(QWidget& picture);
    void PictureMouse(QWidget& picture, const class QMouseEvent& event, int kind);
    void PictureLeft();

signals:
    // The dot under the pointer, or (−1, −1) when it is outside the canvas.
    void DotUnderPointer(QPoint dot);
    // The document changed under the mouse.
    void Edited();

protected:
    void resizeEvent(class QResizeEvent* event) override;
    void closeEvent(class QCloseEvent* event) override;

private:
    QPoint DotAt(QPointF position) const;
    bool InsideCanvas(QPointF position) const;
    void UpdateTitle();

    FontDocument& m_font;
    CanvasTools& m_tools;
    QWidget* m_picture;
    QScrollBar* HScroll;
    QScrollBar* VScroll;
    QPoint m_hover{-1, -1};
};
