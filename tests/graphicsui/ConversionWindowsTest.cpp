// The conversion window, its options dialog and the logotype preview, driven
// as a user would on the offscreen platform.

#include "graphicsui/ConversionSession.h"
#include "graphicsui/FrmConversion.h"
#include "graphicsui/FrmConversionOptions.h"
#include "graphicsui/frmViewLogotype.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/frmEdit.h"

#include "graphics/BitmapFiles.h"
#include "support/ConnectionFixture.h"
#include "support/SettingsBranch.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace graphicstest;

namespace {

QAction* Item(QMenu* menu, const QString& caption)
{
    for (QAction* action : menu->actions())
        if (action->text() == caption)
            return action;
    ADD_FAILURE() << caption.toStdString();
    return nullptr;
}

class ConversionWindowsTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        UsePort(clsCommuncation::kEmulationMode, true);
        branch.Bind(*settings);
        Globals()->objSettings = settings;
    }
    void TearDown() override
    {
        window.reset();
        editor.reset();
        ConnectionFixture::TearDown();
    }

    QString WriteBitmap(const QString& name, const Picture& picture) { return WriteBitmapFile(folder, name, picture); }

    FrmConversion& Open(int32_t editors)
    {
        FrmConversion::Host host;
        host.io = connection.get();
        host.openEditWindows = editors;
        host.activeEditor = [this] { return editor.get(); };
        window = std::make_unique<FrmConversion>(session, std::move(host));
        window->show();
        return *window;
    }

    qvtest::SettingsBranch branch{"generalsettings"};
    std::shared_ptr<clsSettings> settings = std::make_shared<clsSettings>();
    QTemporaryDir folder;
    ConversionSession session;
    std::unique_ptr<frmEdit> editor;
    std::unique_ptr<FrmConversion> window;
};

TEST_F(ConversionWindowsTest, ConvertsAPictureAndInsertsItIntoTheActiveScript)
{
    FrmConversion& conversion = Open(1);
    EXPECT_EQ(conversion.stbPanels[0]->text(), QStringLiteral("No File Loaded.  "));

    Item(conversion.mnuFormat, QStringLiteral("&MRXM Graphics Data"))->trigger();
    EXPECT_EQ(conversion.stbPanels[0]->text(), QStringLiteral("No File Loaded."));
    EXPECT_EQ(conversion.stbPanels[1]->text(), QStringLiteral("Export as MRXM Graphics."));
    EXPECT_TRUE(conversion.stbPanels[2]->text().isEmpty());

    const QString path =
        WriteBitmap(QStringLiteral("logo.bmp"), {40, 10, [](int32_t x, int32_t y) { return x == y || x == 39; }});
    files.Choose(path);
    Item(conversion.mnuFile, QStringLiteral("&Open Image..."))->trigger();
    EXPECT_EQ(conversion.windowTitle(), QStringLiteral("Graphics Conversion - ") + path);
    EXPECT_EQ(conversion.stbPanels[2]->text(), QStringLiteral("40x10px (5.00% dot coverage - 20/400)"));
    EXPECT_EQ(conversion.Image1->size(), QSize(40, 10));
    EXPECT_EQ(branch.TextInFile(QStringLiteral("LastOpenBMPFiles")), path);

    Item(conversion.mnuFormat, QStringLiteral("&Kiosk Printer Graphic Data Page"))->trigger();
    EXPECT_TRUE(conversion.stbPanels[0]->text().startsWith(QStringLiteral("Output data size: ")));
    EXPECT_EQ(conversion.stbPanels[1]->text(), QStringLiteral("Export as graphics page."));

    // Without an editor window as the active child nothing is inserted.
    conversion.mnuInsertInScript->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("You must have an edit window selected to be able to insert."));

    editor = std::make_unique<frmEdit>();
    editor->txtEdit->setPlainText(QStringLiteral("before|after"));
    QTextCursor caret = editor->txtEdit->textCursor();
    caret.setPosition(6);
    caret.setPosition(7, QTextCursor::KeepAnchor);
    editor->txtEdit->setTextCursor(caret);
    const std::optional<QString> text = session.ScriptText();
    ASSERT_TRUE(text.has_value());
    conversion.mnuInsertInScript->trigger();
    EXPECT_EQ(editor->txtEdit->toPlainText(), QStringLiteral("before") +
                                                  QString(*text).replace(QLatin1Char('\r'), QLatin1Char('\n')) +
                                                  QStringLiteral("after"));

    conversion.mnuInsertAsResource->trigger();
    EXPECT_TRUE(editor->txtEdit->toPlainText().contains(QStringLiteral("<RESOURCE \"RQL Graphics:logo.bmp\">")));
    EXPECT_EQ(editor->StoredFilesByt->EnumStoredFileNames(), QStringList{QStringLiteral("RQL Graphics:logo.bmp")});
}

TEST_F(ConversionWindowsTest, ReopeningResetsKindAndNameButKeepsTheOtherOptions)
{
    session.Options.LogoNumber = 4;
    session.Options.header = QStringLiteral("H");
    Open(0);
    EXPECT_FALSE(window->mnuInsertInScript->isEnabled());
    EXPECT_FALSE(window->mnuInsertAsResource->isEnabled());
    EXPECT_TRUE(Item(window->mnuFile, QStringLiteral("&Upload to Printer"))->isEnabled());
    Item(window->mnuFormat, QStringLiteral("&MRXM Graphics Data"))->trigger();
    session.Options.LogoName = QStringLiteral("Other");
    window.reset();
    FrmConversion& again = Open(1);
    EXPECT_TRUE(again.mnuInsertInScript->isEnabled());
    EXPECT_EQ(session.SelectedOption, ConversionSession::Logotype);
    EXPECT_EQ(session.Options.LogoName, QStringLiteral("Logotype"));
    EXPECT_EQ(session.Options.LogoNumber, 4);
    EXPECT_EQ(session.Options.header, QStringLiteral("H"));
    EXPECT_FALSE(session.FileLoaded());
}

TEST_F(ConversionWindowsTest, ScrollBarsFollowAPictureLargerThanTheView)
{
    FrmConversion& conversion = Open(0);
    files.Choose(WriteBitmap(QStringLiteral("small.bmp"), {16, 16, [](int32_t x, int32_t) { return x == 0; }}));
    Item(conversion.mnuFile, QStringLiteral("&Open Image..."))->trigger();
    EXPECT_FALSE(conversion.HScroll1->isEnabled());
    EXPECT_FALSE(conversion.VScroll1->isEnabled());

    const QSize view = conversion.Picture1->size();
    files.Choose(WriteBitmap(QStringLiteral("wide.bmp"),
                             {view.width() + 100, 8, [](int32_t x, int32_t) { return x % 2 == 0; }}));
    Item(conversion.mnuFile, QStringLiteral("&Open Image..."))->trigger();
    ASSERT_EQ(conversion.Picture1->size(), view);
    EXPECT_TRUE(conversion.HScroll1->isEnabled());
    EXPECT_EQ(conversion.HScroll1->maximum(), 100);
    EXPECT_FALSE(conversion.VScroll1->isEnabled());
    conversion.HScroll1->setValue(40);
    EXPECT_EQ(conversion.Image1->x(), -40);
}

TEST_F(ConversionWindowsTest, TheOptionsDialogRefusesBadValuesAndStoresGoodOnes)
{
    struct Case {
        QString number;
        std::optional<uint8_t> stored;
    };
    for (const Case& c :
         {Case{QStringLiteral("15"), 15}, Case{QStringLiteral("14.6"), 15}, Case{QStringLiteral("14.5"), 14},
          Case{QStringLiteral("abc"), 0}, Case{QString(), 0}, Case{QStringLiteral("16"), std::nullopt},
          Case{QStringLiteral("-1"), std::nullopt}, Case{QStringLiteral("15.4"), std::nullopt}}) {
        SCOPED_TRACE(c.number.toStdString());
        ConversionOptions options;
        options.LogoNumber = 7;
        FrmConversionOptions dialog(options, true);
        EXPECT_FALSE(dialog.fraGraphics->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.txtLogonumber->text(), QStringLiteral("7"));
        dialog.show();
        dialog.txtLogonumber->setText(c.number);
        asked.clear();
        QTest::mouseClick(dialog.CmdClose, Qt::LeftButton);
        EXPECT_EQ(dialog.isVisible(), !c.stored.has_value());
        EXPECT_EQ(options.LogoNumber, c.stored.value_or(7));
        EXPECT_EQ(asked.size(), c.stored ? 0 : 1);
        if (!c.stored) {
            EXPECT_EQ(asked.value(0).text,
                      QStringLiteral("The logotype number must be in the range of 0 to 15. Please check the value."));
        }
    }

    ConversionOptions options;
    FrmConversionOptions dialog(options, true);
    dialog.show();
    dialog.txtLogonumber->setText(QStringLiteral("3"));
    dialog.txtLogoName->setText(QStringLiteral("Fourteen chars"));
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(options.LogoNumber, 3);
    EXPECT_EQ(options.LogoName, QStringLiteral("Logotype"));
    dialog.txtLogoName->setText(QStringLiteral("Thirteen char"));
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(options.LogoName, QStringLiteral("Thirteen char"));
}

TEST_F(ConversionWindowsTest, AHeaderWithAScriptErrorIsSelectedAndNothingIsStored)
{
    ConversionOptions options;
    FrmConversionOptions dialog(options, false);
    EXPECT_FALSE(dialog.fraLogotype->isVisibleTo(&dialog));
    dialog.show();
    dialog.txtheader->setText(QStringLiteral("AB<NOSUCHCOMMAND>"));
    dialog.txtfooter->setText(QStringLiteral("<NOSUCHCOMMAND>"));
    QTest::mouseClick(dialog.CmdClose, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("Quorvel Script Runtime Error"));
    // The location is where the interpreter puts the error: at the command's name.
    EXPECT_TRUE(asked[0].text.endsWith(QStringLiteral(" in the header at 3."))) << asked[0].text.toStdString();
    EXPECT_EQ(dialog.txtheader->selectionStart(), 3);
    EXPECT_TRUE(options.header.isEmpty());

    dialog.txtheader->setText(QStringLiteral("AB"));
    QTest::mouseClick(dialog.CmdClose, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].text.endsWith(QStringLiteral(" in the footer at 1.")));
    EXPECT_TRUE(options.header.isEmpty());

    dialog.txtfooter->setText(QStringLiteral("<CR>"));
    QTest::mouseClick(dialog.CmdClose, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(options.header, QStringLiteral("AB"));
    EXPECT_EQ(options.footer, QStringLiteral("<CR>"));
}

TEST_F(ConversionWindowsTest, ThePreviewDrawsTheLogotypeItsFileHolds)
{
    // A diagonal over 100 row bytes: wider than the picture area, so it scrolls.
    const int32_t x = 100;
    const int32_t y = 20;
    QByteArray logotype = QByteArray("\x05", 1) + char(x) + char(y) + QByteArray("Wide").leftJustified(13, '\0');
    for (int32_t r = 0; r < y; ++r)
        for (int32_t b = 0; b < x; ++b)
            logotype += char((b * 8 + 7 == r * 40 + 7 || b == x - 1) ? 0x01 : (b == r ? 0x80 : 0));
    const std::optional<LogotypePreview> preview = LogotypePreview::FromLogotype(logotype);
    ASSERT_TRUE(preview.has_value());
    frmViewLogotype view(*preview);
    view.show();
    EXPECT_EQ(view.txtName->text(), QStringLiteral("Wide"));
    EXPECT_EQ(view.txtPosition->text(), QStringLiteral("5"));
    EXPECT_EQ(view.txtX->text(), QStringLiteral("100"));
    EXPECT_EQ(view.txtY->text(), QStringLiteral("20"));
    EXPECT_EQ(view.txtSize->text(), QStringLiteral("2018"));

    const QImage drawn = view.Viewer->pixmap().toImage();
    ASSERT_EQ(drawn.size(), QSize(8 * x, y));
    for (int32_t r = 0; r < y; ++r)
        for (int32_t d = 0; d < 8 * x; ++d) {
            const bool dark = uint8_t(logotype[16 + r * x + d / 8]) & (0x80 >> (d % 8));
            ASSERT_EQ(drawn.pixel(d, r) == qRgb(0, 0, 0), dark) << d << "," << r;
        }

    EXPECT_TRUE(view.HScroll->isVisibleTo(&view));
    const int left = view.Viewer->x();
    view.HScroll->setValue(40);
    EXPECT_EQ(view.Viewer->x(), left - 40);
    EXPECT_EQ(view.HScroll->maximum(), 8 * x - (view.Container->width() - 2 * view.Container->frameWidth()));
}

} // namespace
