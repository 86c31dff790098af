// The font dialog as the program shows it.

#include "platform/FontDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

// A dialog the desktop draws has no Apply button: where a preview is wanted,
// the program's own dialog is shown, and its Apply hands the font over.
TEST(FontDialogTest, APreviewIsOfferedInTheProgramsOwnDialogThroughApply)
{
    platform::InstallFontDialog();
    bool ownDialog = false;
    bool applied = false;
    QTimer::singleShot(0, [&ownDialog] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ownDialog = dialog->testOption(QFontDialog::DontUseNativeDialog);
        if (QPushButton* apply = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply))
            apply->click();
        dialog->reject();
    });
    const QFont initial(QStringLiteral("Sans"), 12);
    EXPECT_FALSE(platform::ChooseFont(initial, nullptr, [&applied](const QFont&) { applied = true; }));
    EXPECT_TRUE(ownDialog);
    EXPECT_TRUE(applied);
    platform::SetFontDialogHandler({});
}
