#include "FontFile.h"
#include "FontTools.h"
#include "FrmBetterImport.h"
#include "FrmBind.h"
#include "FrmCharSize.h"
#include "FrmColors.h"
#include "FrmCompare.h"
#include "FrmEdit.h"
#include "FrmExport.h"
#include "FrmFontName.h"
#include "FrmImport.h"
#include "FrmImportOptions.h"
#include "FrmMain.h"
#include "FrmShift.h"
#include "FrmTestFont.h"
#include "FrmWait.h"
#include "HvfFile.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>

template <typename Window> void FrmMain::RunToolWindow()
{
    Window window(m_font, this);
    window.exec();
    Redraw();
}

void FrmMain::AddFileToolCommands(QMenu* file)
{
    AddCommand(file, QStringLiteral("&Export to HVF..."), QKeySequence(QStringLiteral("Ctrl+W")),
               [this] { RunToolWindow<FrmExport>(); });
    AddCommand(file, QStringLiteral("&Test in Printer..."), QKeySequence(), [this] { RunToolWindow<FrmTestFont>(); });
    AddCommand(file, QStringLiteral("Compare Font &Files..."), QKeySequence(), [this] { FrmCompare(this).exec(); });
}

void FrmMain::AddCharacterToolCommands(QMenu* character)
{
    AddCommand(character, QStringLiteral("&Shift..."), QKeySequence(), [this] { RunToolWindow<FrmShift>(); });
}

void FrmMain::AddFontMenu()
{
    QMenu* font = menuBar()->addMenu(QStringLiteral("F&ont"));
    AddCommand(font, QStringLiteral("&Import from Installed Font"), QKeySequence(QStringLiteral("Ctrl+I")), [this] {
        FrmImport(m_font, m_tools.MarkerRows, this).exec();
        Redraw();
    });
    AddCommand(font, QStringLiteral("&Better Import from Installed Font"), QKeySequence(),
               [this] { FrmBetterImport(this).exec(); });
    AddCommand(font, QStringLiteral("&Font Canvas Size..."), QKeySequence(), [this] { RunToolWindow<FrmCharSize>(); });
    AddCommand(font, QStringLiteral("Check for &Invalid Bounds"), QKeySequence(QStringLiteral("F6")), [this] {
        const std::optional<FontTools::StrayDot> stray = FontTools::FindStrayDot(m_font);
        if (!stray) {
            platform::MsgBox(QStringLiteral("Bounds are all valid!"));
            return;
        }
        QApplication::beep();
        platform::MsgBox(QStringLiteral("Character %1 has a point at %2,%3 that is outside the bounds.")
                             .arg(stray->Char)
                             .arg(stray->X)
                             .arg(stray->Y));
        m_font.CurrentChar = stray->Char;
        Redraw();
    });
    AddCommand(font, QStringLiteral("&Bind and Optimize"), QKeySequence(), [this] { RunToolWindow<FrmBind>(); });
    AddCommand(font, QStringLiteral("Font &Properities..."), QKeySequence(QStringLiteral("F9")),
               [this] { RunToolWindow<FrmFontName>(); });
}

void FrmMain::AddWindowToolCommands(QMenu* window)
{
    AddCommand(window, QStringLiteral("&Set Grid Color"), QKeySequence(), [this] {
        FrmColors(m_canvas->GridColor, this).exec();
        Redraw();
    });
}

bool FrmMain::ReadChosenFont(const QString& fileName, int filterIndex)
{
    // The file type follows the chosen filter entry, not the file's name.
    if (filterIndex != 2)
        return DeclareModule::ReadFontFile(m_font, fileName);
    // Read once: the font previewed is the font imported, even when the file
    // is replaced while the options window is open.
    const std::optional<QByteArray> bytes = DeclareModule::ReadHVFFile(fileName);
    if (!bytes)
        return false;
    FrmImportOptions options(fileName, *bytes, this);
    options.exec();
    if (!options.Success)
        return false;
    FrmWait wait(FontDocument::CharCount - 1, this);
    return DeclareModule::LoadHVFFile(m_font, *bytes, options.Check2->isChecked(), [&wait](int c) { wait.Step(c); });
}
