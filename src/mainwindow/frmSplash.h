#pragma once
// Quorvel's start-up window: its picture, version, system and the status of
// the start-up step under way; shown again from the Help menu.

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QLabel;
class QTimer;

namespace Quorvel {

class frmSplash final : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // While set, clicks, Escape and losing the focus leave the window open.
    bool bolForceStayOpen = false;
    // The alpha step of the fades; 0 until measured.
    uint8_t bytTimedInterval = 0;
    // 1 when the window fades in and out.
    int32_t lngFadeOption = 0;

    // Sets the texts, centres the window on mainWindow (on the work area
    // without one), shows it and fades it in where the screen allows.
    void Form_Load(QWidget* mainWindow);
    // Centres the window on the window given, else on the primary screen's work area.
    void CenterOn(const QWidget* oCentreTo);
    // The start-up step under way, shown at once; empty when done.
    void SetStatus(const QString& text);
    // Fades out and closes; the main window then takes the focus back.
    void GetOut();
    // Keeps the window above the others from now on, without taking it off
    // the screen: a change of the widget's flags would hide it and map it
    // again, which shows as a flicker and holds up the start.
    void StayOnTop();

    QLabel* imgSplash;
    QLabel* lblVersion;
    QLabel* LblWinVer;
    QLabel* lblstatus;
    // Closes the window when it fires, held open or not.
    QTimer* tmrhangtimer;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<QWidget> m_mainWindow;
};

} // namespace Quorvel
