#include "GlyphoraEditor.h"
#include "MessageLog.h"
#include "fonteditor/FontFile.h"
#include "fonteditor/FrmBetterImport.h"
#include "fonteditor/FrmImport.h"
#include "fonteditor/FrmWait.h"
#include "platform/FileDialog.h"
#include "platform/FontDialog.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

using fonttest::Editor;
using fonttest::RunWindow;

TEST(FrmMainTest, SaveAsGivesTheFileItsEndingSoThatOpenListsIt)
{
    QTemporaryDir dir;
    QString answer = dir.filePath(QStringLiteral("myfont"));
    const auto previous = platform::SetFileDialogHandler([&](const platform::FileDialogRequest&) {
        return platform::FileDialogAnswer{true, answer, 1};
    });
    Editor editor;
    editor.Command(QStringLiteral("Save &As"))->trigger();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("myfont"))));
    EXPECT_EQ(QFile(dir.filePath(QStringLiteral("myfont.gyf"))).size(), GyfFile::FileSize);
    EXPECT_EQ(editor.font.FontPath, dir.filePath(QStringLiteral("myfont.gyf")));
    EXPECT_EQ(editor.window.windowTitle(), QStringLiteral("Glyphora - Untitled (myfont.gyf)"));

    // A name that has the ending, in any case, is kept as it is.
    answer = dir.filePath(QStringLiteral("Other.GYF"));
    editor.Command(QStringLiteral("Save &As"))->trigger();
    EXPECT_TRUE(QFileInfo::exists(answer));
    EXPECT_EQ(editor.font.FontPath, answer);

    // The ending added names a file that exists: the user is asked before it is replaced.
    answer = dir.filePath(QStringLiteral("myfont"));
    {
        fonttest::MessageLog messages(platform::vbNo);
        editor.Command(QStringLiteral("Save &As"))->trigger();
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts.front().endsWith(QStringLiteral("Do you want to replace it?")));
    }
    EXPECT_EQ(editor.font.FontPath, dir.filePath(QStringLiteral("Other.GYF")));
    platform::SetFileDialogHandler(previous);
}

TEST(FrmMainTest, HelpIndexShowsGlyphorasHelp)
{
    Editor editor;
    EXPECT_EQ(editor.Command(QStringLiteral("&Index"))->shortcut(), QKeySequence(Qt::Key_F1));
    editor.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor.window));
    QTest::keyClick(&editor.window, Qt::Key_F1);
    const auto* help = editor.window.findChild<QTextBrowser*>(QStringLiteral("GlyphoraHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Glyphora Help"));
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("Import from Installed Font")));
}

TEST(FrmMainTest, TheFontImportOffersTheTypefacesInstalledHere)
{
    if (QFontDatabase::families().isEmpty())
        GTEST_SKIP() << "no typeface is installed on this machine";
    Editor editor;
    const auto previous = platform::SetFontDialogHandler([](const QFont&, QWidget*, const platform::FontPreview&) {
        return std::optional<QFont>(QFont(QStringLiteral("Anything"), 10));
    });
    RunWindow<FrmImport>(editor.Command(QStringLiteral("&Import from Installed Font")), [](FrmImport& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Import Installed Font"));
        window.findChild<QPushButton*>(QStringLiteral("BtnSelectFont"))->click();
        EXPECT_EQ(window.TxtFontName->text(), QStringLiteral("Anything 10pt"));
    });
    platform::SetFontDialogHandler(previous);
}

TEST(FrmMainTest, TheWaitWindowCannotBeClosedByTheUser)
{
    FrmWait wait(255);
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("Working - Please Wait"));
    wait.Step(100);
    EXPECT_EQ(wait.ProgressBar1->value(), 100);
    wait.close();
    QTest::keyClick(&wait, Qt::Key_Escape);
    EXPECT_TRUE(wait.isVisible());
}

TEST(FrmMainTest, TheImprovedImportPreviewsACharacterThroughTheTransform)
{
    Editor editor;
    RunWindow<FrmBetterImport>(editor.Command(QStringLiteral("&Better Import from Installed Font")),
                               [](FrmBetterImport& window) {
                                   EXPECT_EQ(window.windowTitle(), QStringLiteral("Improved TTF Import"));
                                   EXPECT_EQ(window.CmbChars->currentText(), QStringLiteral("66(B)"));
                                   EXPECT_EQ(window.CmbChars->itemText(65), QStringLiteral("65(A)"));
                                   window.txtRot->clear();
                                   QTest::keyClicks(window.txtRot, QStringLiteral("90"));
                                   QStringList boxes;
                                   for (QLineEdit* box : window.MatrixBoxes)
                                       boxes.append(box->text());
                                   EXPECT_EQ(boxes, (QStringList{"0", "1", "-1", "0"}));
                                   EXPECT_EQ(window.Text2->toPlainText(), QStringLiteral("0.00000000\n1.00000000"));
                                   EXPECT_TRUE(window.Text3->toPlainText().startsWith(QStringLiteral("11: 0  F:0(0)")));
                               });
    if (QFontDatabase::families().isEmpty())
        GTEST_SKIP() << "no typeface is installed on this machine to draw a preview with";
    GlyphMatrix upright;
    GlyphMatrix turned;
    ASSERT_TRUE(turned.SetRotation(90));
    const QFont face(QFontDatabase::families().front(), 36);
    const QImage wide = FrmBetterImport::RenderGlyph(face, 'W', upright);
    const QImage rotated = FrmBetterImport::RenderGlyph(face, 'W', turned);
    ASSERT_FALSE(wide.isNull());
    ASSERT_FALSE(rotated.isNull());
    EXPECT_NEAR(rotated.width(), wide.height(), 1) << "a quarter turn exchanges width and height";
    EXPECT_NEAR(rotated.height(), wide.width(), 1);
    GlyphMatrix huge;
    ASSERT_TRUE(huge.SetScaleX(100));
    ASSERT_TRUE(huge.SetScaleY(100));
    EXPECT_TRUE(FrmBetterImport::RenderGlyph(face, 'W', huge).isNull()) << "more than the preview's bytes";
}
