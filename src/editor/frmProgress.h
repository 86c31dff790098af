#pragma once
// A small progress window with a Cancel button, shown by long operations
// that poll bolCancel.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class frmProgress final : public QDialog {
    Q_OBJECT
public:
    explicit frmProgress(QWidget* parent = nullptr);

    // Makes this window the progress display of long file loads.
    static void InstallFileLoads();

    QPushButton* cmdCancel;
    QLabel* lblSup;
    QLabel* lblProgress;
    QProgressBar* prgBar;
    // The user asked to cancel.
    bool bolCancel = false;

protected:
    void showEvent(QShowEvent* event) override;
    // The close box asks to cancel; the operation closes the window itself.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};
