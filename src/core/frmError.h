#pragma once
// The fatal-error window: shows the error record and lets the user choose how to go on.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmError final : public QDialog {
    Q_OBJECT
public:
    explicit frmError(QWidget* parent = nullptr);

    // Shows the window modally: 0 "Try to Resume", 1 "Try to Save and Terminate", 2 "Abort Operation".
    int PromptUser();

    // Makes this window the error handlers' prompt for the rest of the run.
    static void Install();

    QLabel* lblErrorMessage;
    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* txtError;
    QPushButton* cmdAbort;
    QPushButton* cmdTrySave;
    QPushButton* cmdResume;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Choose(int result);

    int m_result = 0;
};
