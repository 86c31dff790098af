#include "frmMain.h"

#include "core/DataWindowPrinting.h"
#include "editor/frmEdit.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

namespace {
// The body size of every printout of the main window.
constexpr int16_t kPrintFontSize = 8;

QAction* ItemOf(const QMenu& menu, const QString& text)
{
    for (QAction* item : menu.actions())
        if (item->text() == text)
            return item;
    return nullptr;
}

QMenu* MenuOf(QMenuBar& bar, const QString& title)
{
    for (QAction* item : bar.actions())
        if (item->menu() && item->text() == title)
            return item->menu();
    return nullptr;
}
} // namespace

void frmMain::BuildPrintingCommands()
{
    if (QMenu* file = MenuOf(*menuBar(), QStringLiteral("&File"))) {
        auto* print = new QAction(QStringLiteral("&Print..."), file);
        print->setShortcut(QKeySequence::Print);
        connect(print, &QAction::triggered, this, &frmMain::PrintActiveDocument);
        file->insertAction(ItemOf(*file, QStringLiteral("Close &All")), print);
    }
    auto* print = new QAction(QStringLiteral("&Print..."), mnuReturnData);
    connect(print, &QAction::triggered, this, &frmMain::PrintReturnData);
    mnuReturnData->insertAction(ItemOf(*mnuReturnData, QStringLiteral("&Clear")), print);
}

void frmMain::PrintActiveDocument()
{
    if (frmEdit* editor = ActiveEditor())
        mdlGeneral::PrintDataWindow(editor->Text(), kPrintFontSize, editor->windowTitle());
}

void frmMain::PrintReturnData()
{
    mdlGeneral::PrintDataWindow(txtReturnData->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
                                kPrintFontSize, QStringLiteral("Return Data Window"));
}
