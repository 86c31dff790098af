#pragma once
// The splash window: the program's name, version and system while it starts,
// and again from Help > About.

#include <QWidget>

#include <cstdint>

class QLabel;
class QTimer;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // The version shown: major.minor, the revision only when it is not 0, then β.
    static QString VersionText(int major, int minor, int revision);

    // A click or Esc does not close it while set.
    bool bolForceStayOpen = false;
    // Fades the window out where it faded in, and closes it.
    void GetOut();
    // Closes the window by itself 1,500 ms from now.
    void StartHangTimer();
    // The start-up step under way; empty when done.
    void SetStatus(const QString& text);
    // Shows the window, fading it in where the screen allows.
    void ShowFading();
    // Fades any window out to transparent, step by step; the window stays shown.
    static void FadeOut(QWidget& window, uint8_t step);

    // Whether this screen fades the window in, and the alpha step that makes
    // the fade take about half a second here.
    bool lngFadeOption = false;
    uint8_t bytTimedInterval = 0;

    QLabel* lblVersion;
    QLabel* lblSystem;
    QLabel* lblStatus;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer* tmrHang;
};
