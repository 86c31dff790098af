#pragma once
// The scan graph of the calibration tab: the picture of the sensor images in a
// frame of the visible width with a scroll bar under it, a level and position
// readout under the pointer, and the export of the picture as a bitmap file.

#include "ScanPicture.h"

#include <QWidget>

class QScrollBar;

class ScanGraph final : public QWidget {
    Q_OBJECT
public:
    explicit ScanGraph(QWidget* parent = nullptr);

    // Draws the image (data's first length bytes) as DrawScanData does; false
    // when there was nothing to draw or the graph is full (the user has been told).
    bool DrawScanData(const QByteArray& data, int32_t length, bool bolClear, bool bolDirect);
    // "Clear".
    void cmdClear_Click();
    // "Save...": asks for a file and writes the picture to it.
    void cmdBMP_Click();

    const ScanPicture& Picture() const { return m_picture; }

    QWidget* Viewer;
    QScrollBar* HScroll;

signals:
    // The text of the pointer readout; empty when there is none.
    void Readout(const QString& text);
    // The header of the image just drawn.
    void Levels(uint8_t whiteBalance, uint8_t outOfPaperLevel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Viewer_MouseMove(const QPoint& at);
    void PaintViewer();
    void ShowEnd();
    void HideScroll();

    ScanPicture m_picture;
};
