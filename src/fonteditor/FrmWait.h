#pragma once
// "Working - Please Wait": shown without blocking while a long operation runs
// over the font, with a bar that follows the character it reached.

#include <QDialog>

class QProgressBar;

class FrmWait : public QDialog {
    Q_OBJECT
public:
    // Shows itself at once over the owner, the bar counting up to maximum.
    explicit FrmWait(int maximum, QWidget* parent = nullptr);
    // The operation has ended: the window goes as the wait window it is.
    ~FrmWait() override;

    // Moves the bar and repaints; the user's input waits until the operation ended.
    void Step(int value);

    QProgressBar* ProgressBar1;

protected:
    // Only the end of the operation closes it.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};
