#pragma once
// Glyphora's main window: the frame around the tool bar and canvas windows,
// the menus, the document's title and the guard of unsaved changes.

#include "CanvasTools.h"

#include <QMainWindow>

#include <memory>

class FrmEdit;
class FrmToolBar;
class QMdiArea;
class QMdiSubWindow;
class QTextBrowser;
namespace platform {
class SessionEndSequence;
}
namespace RecoveryFonts {
class RunFont;
}

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(FontDocument& font, QWidget* parent = nullptr);
    ~FrmMain() override;

    enum class SavePrompt { Proceed, Saved, Cancel };
    SavePrompt PromptSaveChanges();

    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    // Opens the file named on the command line: a GYF font, or a printer font
    // by its ending "hvf". False when it was refused (the reason was shown).
    bool OpenNamedFile(const QString& fileName);
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    // Lays the tool bar and canvas windows out in the frame.
    void ResizeWindowsToFit();
    void RefreshTitle();

    // The end of the session or the system (FrmMainSessionEnd.cpp): the
    // unsaved font is kept as a recovery file before anything shows; then the
    // close asks as usual, and a second request, or no answer in time, closes
    // without the question.
    void WatchSessionEnd();
    void EndSession();
    // Offers the font that an ended run left as its recovery file.
    void OfferRecoveredFont();

    FrmEdit* Canvas() const { return m_canvas; }
    FrmToolBar* ToolBar() const { return m_toolBar; }
    DrawingTools& Drawing() { return m_drawing; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenus();
    QAction* AddCommand(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                        const std::function<void()>& command);
    void ShowDocumentWindows();

    // The font tools' menu entries and windows (FrmMainTools.cpp).
    void AddFileToolCommands(QMenu* file);
    void AddCharacterToolCommands(QMenu* character);
    void AddFontMenu();
    void AddWindowToolCommands(QMenu* window);
    bool ReadChosenFont(const QString& fileName, int filterIndex);
    template <typename Window> void RunToolWindow();

    void Redraw();
    bool SaveAs();
    void ShowHelpIndex();

    FontDocument& m_font;
    DrawingTools m_drawing;
    CanvasTools m_tools;
    QMdiArea* m_area;
    QMenu* m_markerMenu;
    FrmEdit* m_canvas;
    FrmToolBar* m_toolBar;
    QMdiSubWindow* m_canvasWindow;
    QMdiSubWindow* m_toolWindow;
    QTextBrowser* m_help = nullptr;
    platform::SessionEndSequence* m_sessionEnd = nullptr;
    // This run's copy of the unsaved font, from its first keep on.
    std::unique_ptr<RecoveryFonts::RunFont> m_recoveryFont;
    bool m_closeWithoutQuestion = false;
};
