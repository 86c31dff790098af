#pragma once
// "Capture to File": sends a short script to the printer and writes every byte
// the printer sends back to a file, showing the count and the rate meanwhile.

#include "comm/CaptureSession.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class clsCommuncation;
class clsScriptProcessor;

class frmCapture final : public QDialog {
    Q_OBJECT
public:
    // The script goes through the interpreter, the bytes through the connection.
    frmCapture(clsCommuncation& connection, clsScriptProcessor& interpreter, QWidget* parent = nullptr);
    ~frmCapture() override;

    QLabel* lblMessage;
    QLabel* lblScript;
    QPlainTextEdit* txtEdit;
    QLabel* lblFilename;
    QLineEdit* txtFileName;
    QPushButton* cmdSelectFileName;
    QGroupBox* Frame1;
    QLabel* Label1;
    QLabel* lblBytes;
    QLabel* lblRate;
    QLabel* lblSpeed;
    QPushButton* cmdStart;
    QPushButton* cmdClose;
    QTimer* tmrCapture;

    // Ends a running capture without asking and closes the window; what was
    // captured so far stays in the file.
    void StopAndClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdSelectFileName_Click();
    void cmdStart_Click();
    void tmrCapture_Timer();
    void StartCapture();
    // Ends the capture and keeps what it took; a file that could not take it
    // is named in a box, with the file that holds the capture instead.
    void StopCapture();
    // Ends a capture that failed or never began: the file is left as it was.
    void AbandonCapture();
    // kept: where the bytes captured before the failure are, for the user.
    void TellWriteFailed(int32_t error, const QString& kept = QString());
    void ShowStopped();
    // Asks before a running capture is stopped by closing; false keeps the window.
    bool MayClose();
    bool Capturing() const;

    clsCommuncation& m_connection;
    clsScriptProcessor& m_interpreter;
    CaptureSession m_session;
};
