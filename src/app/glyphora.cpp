#include "editor/frmMessageBox.h"
#include "fonteditor/ErrorHandler.h"
#include "fonteditor/FontDocument.h"
#include "fonteditor/FrmMain.h"
#include "fonteditor/frmError.h"
#include "platform/MessageBox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyphora"));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));
    if (!platform::HasMessageBoxHandler())
        frmMessageBox::Install();
    GlyphoraError::EnableErrorTrapping();
    Glyphora::frmError::Install();

    FontDocument& font = DeclareModule::Font();
    font.SetName(QStringLiteral("Untitled"));
    font.SetAllCharSizes(32, 32);
    FrmMain window(font);
    window.showMaximized();
    window.ResizeWindowsToFit();
    return QApplication::exec();
}
