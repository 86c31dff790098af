#pragma once
// "Set Grid Color": picks the grey of the canvas grid.

#include <QColor>
#include <QDialog>

class QLabel;
class QScrollBar;

class FrmColors : public QDialog {
    Q_OBJECT
public:
    explicit FrmColors(QColor& gridColor, QWidget* parent = nullptr);

    QScrollBar* HBarBlack;
    QLabel* picPreview;

    void cmdOk_Click();

private:
    void ShowPreview();

    QColor& m_gridColor;
};
