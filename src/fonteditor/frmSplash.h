#pragma once
// The splash window: the program's name, version and system while it starts,
// and again from Help > About.

#include <QWidget>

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
    // Closes the window.
    void GetOut();
    // Closes the window by itself 1,500 ms from now.
    void StartHangTimer();
    // The start-up step under way; empty when done.
    void SetStatus(const QString& text);

    QLabel* lblVersion;
    QLabel* lblSystem;
    QLabel* lblStatus;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer* tmrHang;
};
