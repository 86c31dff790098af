// The main window's share of the Options window: the Tools menu item, the
// status bar panels that open their page, the emulator window's configuration,
// and what the window applies back to this one.

#include "frmMain.h"

#include "accessory/clsREOManager.h"
#include "core/clsGlobalObjects.h"
#include "emulator/FrmEmu.h"
#include "mainwindow/DocumentWindows.h"
#include "options/frmOptions.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include <functional>

namespace {

// Calls back on a double click on the watched widget.
class DoubleClick final : public QObject {
public:
    DoubleClick(QWidget* watched, std::function<void()> onDoubleClick)
        : QObject(watched),
          m_onDoubleClick(std::move(onDoubleClick))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        m_onDoubleClick();
        return true;
    }

private:
    std::function<void()> m_onDoubleClick;
};

} // namespace

void frmMain::OptionsHost::RefreshComStatus() { m_window.RefreshComStatus(); }

int32_t frmMain::OptionsHost::GetOpenEditWindowCount() const { return int32_t(m_window.m_documents->Editors().size()); }

void frmMain::OptionsHost::DisplayREOObject(frmEdit& editor) { m_window.DisplayREOObject(editor); }

void frmMain::OptionsHost::RunREOObject(frmEdit& editor) { m_window.RunREOObject(editor); }

void frmMain::BuildOptionsCommands()
{
    m_optionsHost = std::make_unique<OptionsHost>(*this);
    QAction* item = TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("&Options..."));
    item->setObjectName(QStringLiteral("mnuToolsOptions"));
    connect(item, &QAction::triggered, this, [this] {
        ShowOptions(frmOptions::TabGeneral);
        RefreshPortStatusPanel();
    });

    // The panels open the page of what they show: the status text the general
    // choices, the printer its set-up, the port its set-up, the caret the editor's options.
    new DoubleClick(stbStatus, [this] { ShowOptions(frmOptions::TabGeneral); });
    new DoubleClick(m_printerStatus, [this] { ShowOptions(frmOptions::TabPrinterSetup); });
    new DoubleClick(m_portStatus, [this] { ShowOptions(frmOptions::TabPortSetup); });
    new DoubleClick(m_caretStatus, [this] { ShowOptions(frmOptions::TabUiOptions); });
}

frmOptions* frmMain::OptionsWindow()
{
    if (!m_options)
        m_options = std::make_unique<frmOptions>(*Globals(), *clsIO, *m_optionsHost, objREOManager.get(), this);
    return m_options.get();
}

void frmMain::ShowOptions(int32_t tab)
{
    if (!OptionsWindow()->ShowOn(frmOptions::Tab(tab)))
        m_options.reset();
}

clsEmulator& frmMain::OptionsHost::Emulator() { return *m_window.EmulatorWindow()->objEmulator; }

void frmMain::OptionsHost::RedrawEmulatorImage() { m_window.EmulatorWindow()->RedrawImage(); }

int32_t frmMain::OptionsHost::EmulatorRetainedCount() { return m_window.EmulatorWindow()->lngPrintCount(); }

void frmMain::OptionsHost::ResetEmulatorRetainedCount() { m_window.EmulatorWindow()->ResetRetainedCount(); }

void frmMain::OptionsHost::ShowEmulatorProgress(bool on)
{
    FrmEmu* window = m_window.EmulatorWindow();
    window->bolShowProgress = on;
    window->RecalulateSizes();
}
