// The main window's share of the Options window: the Tools menu item, the
// status bar panels that open their page, the emulator window's configuration,
// and what the window applies back to this one.

#include "frmMain.h"

#include "accessory/clsREOManager.h"
#include "core/clsGlobalObjects.h"
#include "editor/EditorFont.h"
#include "editor/frmEdit.h"
#include "emulator/FrmEmu.h"
#include "mainwindow/AccessoryEditorWindows.h"
#include "mainwindow/DocumentWindows.h"
#include "options/frmOptions.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

namespace {

// Calls back on a double click on the watched widget, with the point clicked.
class DoubleClick final : public QObject {
public:
    DoubleClick(QWidget* watched, std::function<void(QPoint)> onDoubleClick)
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
        m_onDoubleClick(static_cast<const QMouseEvent*>(event)->position().toPoint());
        return true;
    }

private:
    std::function<void(QPoint)> m_onDoubleClick;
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
    RefusedDuringWork(item);
    connect(item, &QAction::triggered, this, [this] {
        ShowOptions(frmOptions::TabGeneral);
        RefreshPortStatusPanel();
    });

    // The panels open the page of what they show: the status text the general
    // choices, the printer its set-up, the port its set-up, the caret the editor's options.
    // A double click on another panel reaches the bar itself and opens nothing.
    new DoubleClick(stbStatus, [this](QPoint at) {
        if (!stbStatus->childAt(at))
            ShowOptions(frmOptions::TabGeneral);
    });
    new DoubleClick(m_printerStatus, [this](QPoint) { ShowOptions(frmOptions::TabPrinterSetup); });
    new DoubleClick(m_portStatus, [this](QPoint) { ShowOptions(frmOptions::TabPortSetup); });
    new DoubleClick(m_caretStatus, [this](QPoint) { ShowOptions(frmOptions::TabUiOptions); });
}

frmOptions* frmMain::OptionsWindow()
{
    if (!m_options)
        m_options = std::make_unique<frmOptions>(*Globals(), *clsIO, *m_optionsHost, objREOManager.get(), this);
    return m_options.get();
}

void frmMain::ShowOptions(int32_t tab)
{
    // The Options change the connection under the work.
    if (RefusedWhileBusy(QStringLiteral("The options cannot be changed")))
        return;
    if (!OptionsWindow()->ShowOn(frmOptions::Tab(tab)))
        m_options.reset();
}

frmEdit* frmMain::OptionsHost::NewAccessoryWindow()
{
    return dynamic_cast<frmEdit*>(m_window.m_accessoryWindows->NewWindow());
}

void frmMain::OptionsHost::LoadRecentFiles() { m_window.LoadRecentFiles(); }

void frmMain::OptionsHost::ShowUtilibar(bool shown) { m_window.ShowUtilibar(shown); }

void frmMain::OptionsHost::ShowWorkspaceButtons(bool shown) { m_window.ShowWorkspaceButtons(shown); }

void frmMain::OptionsHost::ConfigureTabs()
{
    const QMdiSubWindow* active = m_window.mdiArea->currentSubWindow();
    if (!active)
        return;
    if (auto* editor = qobject_cast<frmEdit*>(active->widget()))
        editor->ConfigureTabs();
    else if (auto* emulator = qobject_cast<FrmEmu*>(active->widget()))
        emulator->ConfigureTabs();
}

void frmMain::OptionsHost::ApplyScriptFont()
{
    const QFont font = EditorFont();
    for (frmEdit* editor : m_window.m_documents->Editors())
        editor->txtEdit->setFont(font);
    ShowPanelFont(font);
}

// Only the window the user looks at shows the font; the others keep theirs until it is chosen.
void frmMain::OptionsHost::PreviewScriptFont(const QFont& font)
{
    const QMdiSubWindow* active = m_window.mdiArea->currentSubWindow();
    auto* editor = active ? qobject_cast<frmEdit*>(active->widget()) : nullptr;
    if (!editor)
        return;
    editor->txtEdit->setFont(font);
    ShowPanelFont(font);
}

void frmMain::OptionsHost::ShowPanelFont(const QFont& font)
{
    // The panel's posted text keeps its own weight, slant and colours.
    QTextCharFormat faceAndSize;
    faceAndSize.setFontFamilies({font.family()});
    faceAndSize.setFontPointSize(font.pointSizeF());
    QTextCursor all(m_window.txtReturnData->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(faceAndSize);
    for (QWidget* box :
         {static_cast<QWidget*>(m_window.txtReturnData), static_cast<QWidget*>(m_window.CmbRecentCommands)}) {
        QFont boxFont = box->font();
        boxFont.setFamily(font.family());
        boxFont.setPointSizeF(font.pointSizeF());
        box->setFont(boxFont);
    }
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
