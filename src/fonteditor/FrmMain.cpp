#include "FrmMain.h"

#include "ErrorHandler.h"
#include "FontFile.h"
#include "FrmEdit.h"
#include "FrmToolBar.h"
#include "RecoveryFonts.h"
#include "frmSplash.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SessionEndSequence.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTextBrowser>

namespace {

platform::FileDialogRequest GyfDialog(platform::FileDialogRequest::Kind kind)
{
    return {kind, QString(), {{QStringLiteral("Glyphora File"), QStringLiteral("*.GYF;*.gyf")}}, 1, {}, {}};
}

} // namespace

FrmMain::FrmMain(FontDocument& font, QWidget* parent)
    : QMainWindow(parent),
      m_font(font),
      m_drawing(font),
      m_tools(font, m_drawing),
      m_area(new QMdiArea(this)),
      m_markerMenu(new QMenu(QStringLiteral("&Magical Hidden Menu!"), this)),
      m_canvas(new FrmEdit(font, m_tools)),
      m_toolBar(new FrmToolBar(font, m_drawing, m_tools, *m_canvas, *m_markerMenu))
{
    setObjectName(QStringLiteral("FrmMain"));
    setCentralWidget(m_area);
    statusBar()->setObjectName(QStringLiteral("StBar"));
    for (const char* caption : {"Set Top Line", "Set Lower Case Marker", "Set Baseline"})
        m_markerMenu->addAction(QString::fromLatin1(caption));
    m_toolWindow = m_area->addSubWindow(m_toolBar, Qt::Tool | Qt::WindowTitleHint);
    m_canvasWindow = m_area->addSubWindow(m_canvas, Qt::SubWindow | Qt::WindowTitleHint);
    connect(m_canvas, &FrmEdit::Edited, this, &FrmMain::RefreshTitle);
    connect(m_toolBar, &FrmToolBar::Edited, this, &FrmMain::RefreshTitle);
    BuildMenus();
    m_toolBar->OptBtns_Click(CanvasTools::Draw);
    RefreshTitle();
}

FrmMain::~FrmMain() = default;

QAction* FrmMain::AddCommand(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                             const std::function<void()>& command)
{
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    if (command) {
        const QString location = QStringLiteral("FrmMain:") + QString(caption).remove(QLatin1Char('&'));
        connect(action, &QAction::triggered, this, [location, command] { GlyphoraError::Trap(location, command); });
    }
    return action;
}

void FrmMain::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddCommand(file, QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N")), [this] { mnuFileNew_Click(); });
    AddCommand(file, QStringLiteral("&Open"), QKeySequence(QStringLiteral("Ctrl+O")), [this] { mnuFileOpen_Click(); });
    AddCommand(file, QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")), [this] { mnuFileSave_Click(); });
    AddCommand(file, QStringLiteral("Save &As"), QKeySequence(), [this] { mnuFileSaveAs_Click(); });
    AddFileToolCommands(file);
    file->addSeparator();
    AddCommand(file, QStringLiteral("E&xit"), QKeySequence(QStringLiteral("Ctrl+Q")), [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    const std::pair<const char*, const char*> operations[] = {
        {"&Undo", "Ctrl+Z"}, {"Cu&t", "Ctrl+X"}, {"&Copy", "Ctrl+C"}, {"&Paste", "Ctrl+V"}, {"C&lear", "F11"}};
    for (const auto& [caption, key] : operations) {
        const QString name = QString::fromLatin1(caption);
        AddCommand(edit, name, QKeySequence(QString::fromLatin1(key)), [this, name] {
            if (name == QStringLiteral("&Undo"))
                m_drawing.RestoreUndo();
            else if (name == QStringLiteral("Cu&t"))
                m_drawing.Cut();
            else if (name == QStringLiteral("&Copy"))
                m_drawing.Copy();
            else if (name == QStringLiteral("&Paste"))
                m_drawing.Paste();
            else
                m_drawing.Clear();
            if (name != QStringLiteral("&Copy"))
                Redraw();
        });
    }

    QMenu* character = menuBar()->addMenu(QStringLiteral("&Character"));
    AddCharacterToolCommands(character);
    AddCommand(character, QStringLiteral("&Invert..."), QKeySequence(), [this] {
        m_drawing.Invert();
        Redraw();
    });
    AddCommand(character, QStringLiteral("R&edraw Editing Window"), QKeySequence(QStringLiteral("F5")),
               [this] { Redraw(); });

    AddFontMenu();
    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    AddCommand(window, QStringLiteral("Resize Windows &to Fit Screen"), QKeySequence(QStringLiteral("F2")),
               [this] { ResizeWindowsToFit(); });
    QAction* markers =
        AddCommand(window, QStringLiteral("&Use Mangement Lines"), QKeySequence(QStringLiteral("F7")), [this] {
            m_canvas->MarkerLinesShown = !m_canvas->MarkerLinesShown;
            Redraw();
        });
    markers->setCheckable(true);
    markers->setChecked(true);
    AddWindowToolCommands(window);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AddCommand(help, QStringLiteral("&Index"), QKeySequence(QStringLiteral("F1")), [this] { ShowHelpIndex(); });
    AddCommand(help, QStringLiteral("&About Glyphora"), QKeySequence(QStringLiteral("F12")), [this] {
        auto* splash = new frmSplash(this);
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->ShowFading();
    });
}

void FrmMain::RefreshTitle() { setWindowTitle(m_font.Title()); }

void FrmMain::Redraw()
{
    m_toolBar->ShowCurrentChar();
    m_canvas->PicEdit_Paint();
    RefreshTitle();
}

void FrmMain::ShowDocumentWindows()
{
    m_toolWindow->show();
    m_canvasWindow->show();
    Redraw();
}

void FrmMain::ResizeWindowsToFit()
{
    m_toolWindow->move(0, 0);
    m_toolWindow->resize(m_toolWindow->sizeHint());
    m_canvasWindow->showNormal();
    const int left = m_toolWindow->width();
    m_canvasWindow->setGeometry(left, 0, std::max(100, m_area->width() - left), std::max(100, m_area->height()));
}

void FrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The window system sizes the frame (maximised at start-up) only after it is shown, so the first layout
    // cannot know the final size: every new size of the frame lays the windows out again.
    ResizeWindowsToFit();
}

FrmMain::SavePrompt FrmMain::PromptSaveChanges()
{
    if (!m_font.FontChanged)
        return SavePrompt::Proceed;
    const QString question =
        QStringLiteral("The current font you are editing has been edited but not saved. Do you want to save it now?");
    const int answer = platform::MsgBox(m_sessionEnd ? m_sessionEnd->WithQuestionNote(question) : question,
                                        platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
    if (answer == platform::vbNo)
        return SavePrompt::Proceed;
    if (answer != platform::vbYes)
        return SavePrompt::Cancel;
    if (m_font.FontPath.isEmpty())
        return SaveAs() ? SavePrompt::Saved : SavePrompt::Cancel;
    // A failed save keeps the font open, so that nothing is discarded unsaved.
    return DeclareModule::WriteFontFile(m_font) ? SavePrompt::Saved : SavePrompt::Cancel;
}

void FrmMain::mnuFileNew_Click()
{
    if (PromptSaveChanges() == SavePrompt::Cancel)
        return;
    m_font.ClearFont();
    // The new font is nobody's file yet: a save must not overwrite the former one.
    m_font.FontPath.clear();
    m_font.FontChanged = false;
    m_font.Named = false;
    ShowDocumentWindows();
}

void FrmMain::mnuFileOpen_Click()
{
    if (PromptSaveChanges() == SavePrompt::Cancel)
        return;
    platform::FileDialogRequest request = GyfDialog(platform::FileDialogRequest::Open);
    request.filters.append({QStringLiteral("Helvik Font File"), QStringLiteral("*.HVF;*.hvf")});
    const platform::FileDialogAnswer choice = platform::GetOpenFileName(request);
    if (!choice.accepted || !ReadChosenFont(choice.fileName, choice.filterIndex))
        return;
    m_drawing.DropUndo();
    ShowDocumentWindows();
}

bool FrmMain::OpenNamedFile(const QString& fileName)
{
    const bool printerFont = QFileInfo(fileName).suffix().compare(QStringLiteral("hvf"), Qt::CaseInsensitive) == 0;
    if (!ReadChosenFont(fileName, printerFont ? 2 : 1))
        return false;
    m_drawing.DropUndo();
    ShowDocumentWindows();
    return true;
}

void FrmMain::ShowHelpIndex()
{
    if (!m_help) {
        m_help = new QTextBrowser(this);
        m_help->setWindowFlags(Qt::Window);
        m_help->setObjectName(QStringLiteral("GlyphoraHelp"));
        m_help->setWindowTitle(QStringLiteral("Glyphora Help"));
        m_help->resize(640, 560);
        m_help->setSource(QUrl(QStringLiteral("qrc:/glyphora/glyphora.html")));
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

bool FrmMain::SaveAs()
{
    const platform::FileDialogAnswer choice = platform::GetSaveFileName(GyfDialog(platform::FileDialogRequest::Save));
    if (!choice.accepted)
        return false;
    // Open lists Glyphora files by their ending: a file saved without it could not be found again.
    QString fileName = choice.fileName;
    if (QFileInfo(fileName).suffix().compare(QStringLiteral("gyf"), Qt::CaseInsensitive) != 0) {
        fileName += QStringLiteral(".gyf");
        if (QFileInfo::exists(fileName) &&
            platform::MsgBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(fileName),
                             platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation) != platform::vbYes)
            return false;
    }
    const QString former = m_font.FontPath;
    m_font.FontPath = fileName;
    if (!DeclareModule::WriteFontFile(m_font)) {
        m_font.FontPath = former;
        return false;
    }
    RefreshTitle();
    return true;
}

void FrmMain::mnuFileSave_Click()
{
    if (m_font.FontPath.isEmpty())
        SaveAs();
    else
        DeclareModule::WriteFontFile(m_font);
    RefreshTitle();
}

void FrmMain::mnuFileSaveAs_Click() { SaveAs(); }

void FrmMain::closeEvent(QCloseEvent* event)
{
    if (!m_closeWithoutQuestion && PromptSaveChanges() == SavePrompt::Cancel) {
        event->ignore();
        return;
    }
    event->accept();
    // The user has saved or discarded the font: the recovery file has done its job.
    if (!m_closeWithoutQuestion && m_recoveryFont)
        m_recoveryFont->Discard();
}
