#include "GlyphoraProgram.h"

#include "editor/frmMessageBox.h"
#include "frmError.h"
#include "platform/FileDialog.h"
#include "platform/FileDialogWindow.h"
#include "platform/FontDialog.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxDialog.h"

namespace GlyphoraProgram {

void InstallProgramServices()
{
    platform::SetProgramTitle(QStringLiteral("Glyphora"));
    if (!platform::HasDisplay())
        return;
    // Answers installed before the start (scripted ones in tests) stay in force.
    if (!platform::HasMessageBoxHandler())
        frmMessageBox::Install();
    if (!platform::HasFileDialogHandler())
        platform::InstallFileDialogs();
    if (!platform::HasFontDialogHandler())
        platform::InstallFontDialog();
    Glyphora::frmError::Install();
}

} // namespace GlyphoraProgram
