#include "fonteditor/GlyphoraProgram.h"
#include "fonteditor/ErrorHandler.h"
#include "fonteditor/FontDocument.h"
#include "fonteditor/FrmMain.h"
#include "platform/FileDialog.h"
#include "platform/FontDialog.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

TEST(GlyphoraProgramTest, WithoutADisplayNoWindowAsksAndTheBoxesAreTitledGlyphora)
{
    GlyphoraProgram::InstallProgramServices();
    EXPECT_FALSE(platform::HasMessageBoxHandler()) << "nobody could answer a box";
    EXPECT_FALSE(platform::HasFileDialogHandler());
    EXPECT_FALSE(platform::HasFontDialogHandler());
    const GlyphoraError::ErrorPrompt prompt = GlyphoraError::SetErrorPrompt({});
    EXPECT_FALSE(prompt) << "the error window would wait for a choice";

    QStringList titles;
    const platform::MessageBoxHandler previous =
        platform::SetMessageBoxHandler([&titles](const platform::MessageRequest& request) {
            titles.append(request.title);
            return int(platform::vbOK);
        });
    FontDocument font;
    FrmMain window(font);
    for (QAction* menu : window.menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (action->text() == QStringLiteral("Check for &Invalid Bounds"))
                action->trigger();
    platform::SetMessageBoxHandler(previous);
    platform::SetProgramTitle(QStringLiteral("Quorvel"));
    EXPECT_EQ(titles, QStringList{QStringLiteral("Glyphora")});
}
