#pragma once
// The tool bar window: the tools, the shift arrows, pen size, zoom, the
// character number, the grid switches and the defined box.

#include "CanvasTools.h"

#include <QWidget>

class FrmEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSlider;

class FrmToolBar : public QWidget {
    Q_OBJECT
public:
    FrmToolBar(FontDocument& font, DrawingTools& drawing, CanvasTools& tools, FrmEdit& canvas, QMenu& markerMenu,
               QWidget* parent = nullptr);

    // A left-button press on tool button index (0 Draw, 1 Bind, 2 Mark, 3 Select).
    void OptBtns_Click(int index);
    // Shows the current character's number and defined flag.
    void ShowCurrentChar();

    QPushButton* OptBtns[4];
    QCheckBox* ChkGrid[2];
    QCheckBox* ChkLineDraw;
    QCheckBox* chkWrap;
    QCheckBox* ChkIsDefined;
    QLabel* lblFunction;
    QScrollBar* HScroll;
    QScrollBar* VScroll;
    QScrollBar* HScroll1;
    QLineEdit* TxtPenSize;
    QSlider* Slider1;
    QLineEdit* TxtCharNum;
    QLabel* lblPosX;
    QLabel* lblPosY;

signals:
    void Edited();

private:
    void SelectTool(int tool);
    void ShiftArrow(QScrollBar* arrow, bool horizontal);
    void TxtCharNum_Change();
    void TxtPenSize_Change();

    FontDocument& m_font;
    DrawingTools& m_drawing;
    CanvasTools& m_tools;
    FrmEdit& m_canvas;
    QMenu& m_markerMenu;
};
