#pragma once
// The graphics conversion window: opens a monochrome bitmap, shows it, and
// exports, uploads or inserts it as the output kind chosen in its Format menu.
// What it sends to the printer is counted as work, and the window stays until
// a send has returned.

#include "status/ExchangeDialog.h"

#include <array>
#include <functional>

class ConversionSession;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QStatusBar;
class QToolBar;
class clsCommuncation;
class frmEdit;

class FrmConversion final : public ExchangeDialog {
    Q_OBJECT
public:
    // What the window uses of the main window.
    struct Host {
        // The connection of Upload and the Tools menu.
        clsCommuncation* io = nullptr;
        int32_t openEditWindows = 0;
        // The active child when it is an editor window.
        std::function<frmEdit*()> activeEditor;
        // Pops the transmit-port menu up at a point of the screen; must be set.
        std::function<void(const QPoint&)> popupTransmitPorts;
    };

    // The session outlives the window; its options last the whole run.
    FrmConversion(ConversionSession& session, Host host, QWidget* parent = nullptr);
    ~FrmConversion() override;

    // Shows the three status texts of the selected kind and the opened bitmap.
    void UpdateInfo();

    QToolBar* Toolbar1;
    QWidget* Picture1;
    QLabel* Image1;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;
    QStatusBar* stbStatus;
    // The status bar's panels: progress and size, output kind, picture information.
    std::array<QLabel*, 3> stbPanels;
    QMenu* mnuFile;
    QMenu* mnuFormat;
    QMenu* mnuTools;
    QAction* mnuInsertInScript;
    QAction* mnuInsertAsResource;
    QActionGroup* FormatIndex;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void SetControlsEnabled(bool enabled) override;

private:
    // Runs the command when the action is triggered; what the command did not
    // expect goes to the error handler under the location.
    void OnTriggered(QAction* action, const QString& location, std::function<void()> command);
    void BuildMenus();
    void BuildToolbar();
    void ChooseKind(int32_t code);
    void ShowOptions();
    void OpenImage();
    void UploadToPrinter();
    // Sends through the connection as one piece of work.
    void Send(const std::function<void(clsCommuncation&)>& send);
    void Insert(bool asResource);
    // Fits the scroll bars to the picture and the view.
    void LayoutPicture();

    ConversionSession& m_session;
    Host m_host;
    QMenuBar* m_menuBar;
};
