#pragma once
// The one progress window in front of the main window while a script or another
// long port operation runs: two progress lines, the handshake wait and Cancel.

#include "comm/ExecuteScriptDisplay.h"
#include "comm/HandshakeBox.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSystemTrayIcon;
class clsCommuncation;
class ExecuteScriptWork;

class frmExecuteScript final : public QDialog, public ExecuteScriptDisplay {
    Q_OBJECT
public:
    // The window reads and cancels through the connection; mainWindow owns it
    // while it is visible and comes back with it from the notification area.
    frmExecuteScript(clsCommuncation& connection, QWidget* mainWindow);
    // The window of other work: a command-line run's, shown by a copy of the program.
    frmExecuteScript(std::unique_ptr<ExecuteScriptWork> work, QWidget* mainWindow);
    ~frmExecuteScript() override;

    void Show() override;
    void DoHSUpdate() override;
    void Unload() override;
    QString BufferCaption() const override;
    void SetBufferCaption(const QString& caption) override;
    void SetWaitHandshake(bool ticked) override;
    void ShowWaitHandshake(bool visible) override;
    void SetCounterCaption(const QString& caption) override;

    // Shows the box as the work has set it.
    void ShowHandshake(const HandshakeBox& box);
    // A line below the script's message about where the work's output goes; empty for none.
    void SetNote(const QString& note);

    QLabel* lblDefaultMsg;
    QLabel* lblTask;
    QLabel* lblBuffer;
    QLabel* lblCounter;
    QLabel* lblNote;
    QCheckBox* chkWaitHS;
    QPushButton* cmdCancel;

    // Escape cancels the operation as Cancel does; the window stays until it ends.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Cancel();
    QString TipText() const;
    void ToNotificationArea();
    void FromNotificationArea();

    std::unique_ptr<ExecuteScriptWork> m_work;
    HandshakeBox m_handshake;
    QPointer<QWidget> m_mainWindow;
    QSystemTrayIcon* m_trayIcon = nullptr;
    bool m_unloading = false;
};
