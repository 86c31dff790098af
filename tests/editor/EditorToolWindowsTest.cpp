#include "core/clsGlobalObjects.h"
#include "editor/cMDITabs.h"
#include "editor/clsFindReplace.h"
#include "editor/colEdit.h"
#include "editor/frmConvert.h"
#include "editor/frmEdit.h"
#include "editor/frmFind.h"
#include "editor/frmGoto.h"
#include "editor/mdlDesktopRgn.h"
#include "support/CoreFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The find dialog, the Go To window and the code keypad over editor windows.
class EditorToolWindowsTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        area->resize(700, 400);
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        Globals()->objEditWindows->SetWindowFactory([this] { return frmEdit::CreateNew(*area, nullptr); });
    }
    void TearDown() override
    {
        area.reset();
        CoreFixture::TearDown();
    }

    frmEdit* NewWindow(const QString& text)
    {
        auto* window = static_cast<frmEdit*>(Globals()->objEditWindows->CreateNewVisableEditForm(true)->EditForm());
        window->SetText(text);
        active = window;
        return window;
    }
    std::function<frmEdit*()> Active()
    {
        return [this] { return active.data(); };
    }

    std::unique_ptr<QMdiArea> area = std::make_unique<QMdiArea>();
    QPointer<frmEdit> active;
};

TEST_F(EditorToolWindowsTest, TheFindDialogRaisesItsRequestsWithTheChoices)
{
    clsFindReplace finder;
    QSignalSpy finds(&finder, &clsFindReplace::FindNext);
    ASSERT_TRUE(finder.VBFindText(area.get(), QStringLiteral("ESC"), frmFind::FR_DOWN));
    frmFind* dialog = finder.hWndDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->txtFind->text(), QStringLiteral("ESC"));
    EXPECT_TRUE(dialog->optDown->isChecked());

    QTest::keyClick(dialog->txtFind, Qt::Key_Return);
    ASSERT_EQ(finds.size(), 1) << "Enter finds the next";
    EXPECT_EQ(finds.at(0).at(0).toString(), QStringLiteral("ESC"));
    EXPECT_EQ(finds.at(0).at(1).toInt(), frmFind::FR_DOWN);

    QTest::mouseClick(dialog->optUp, Qt::LeftButton);
    QTest::mouseClick(dialog->chkMatchCase, Qt::LeftButton);
    QTest::mouseClick(dialog->chkWholeWord, Qt::LeftButton);
    dialog->txtFind->setText(QStringLiteral("GS"));
    QTest::mouseClick(dialog->cmdFindNext, Qt::LeftButton);
    ASSERT_EQ(finds.size(), 2);
    EXPECT_EQ(finds.at(1).at(0).toString(), QStringLiteral("GS"));
    EXPECT_EQ(finds.at(1).at(1).toInt(), frmFind::FR_MATCHCASE | frmFind::FR_WHOLEWORD) << "up: no direction bit";

    QTest::keyClick(dialog->txtFind, Qt::Key_Escape);
    EXPECT_EQ(finder.hWndDialog(), nullptr) << "Esc closes the dialog";

    ASSERT_TRUE(finder.VBFindText(area.get(), QString(), frmFind::FR_DOWN | frmFind::FR_HIDEWHOLEWORD));
    EXPECT_EQ(finder.hWndDialog()->txtFind->text(), QStringLiteral("GS")) << "an empty text offers the last one";
    EXPECT_TRUE(finder.hWndDialog()->chkWholeWord->isHidden());
}

TEST_F(EditorToolWindowsTest, OneDialogAtATimeAndTextsThatFit)
{
    clsFindReplace finder;
    QSignalSpy replaces(&finder, &clsFindReplace::Replace);
    QSignalSpy replaceAlls(&finder, &clsFindReplace::ReplaceAll);
    ASSERT_TRUE(finder.VBReplaceText(area.get(), QString(600, QLatin1Char('x')), QStringLiteral("y"), 0));
    QPointer<frmFind> replace = finder.hWndDialog();
    EXPECT_EQ(replace->txtFind->text().size(), clsFindReplace::MaxTextLength);
    QTest::mouseClick(replace->cmdReplace, Qt::LeftButton);
    QTest::mouseClick(replace->cmdReplaceAll, Qt::LeftButton);
    ASSERT_EQ(replaces.size(), 1);
    ASSERT_EQ(replaceAlls.size(), 1);
    EXPECT_EQ(replaceAlls.at(0).at(1).toString(), QStringLiteral("y"));
    EXPECT_EQ(replaceAlls.at(0).at(2).toInt(), frmFind::FR_DOWN) << "the Replace dialog searches down";

    ASSERT_TRUE(finder.VBFindText(area.get(), QStringLiteral("z"), 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(replace.isNull()) << "opening Find closed Replace";
    EXPECT_NE(finder.hWndDialog(), nullptr);
    finder.CloseDialog();
    EXPECT_EQ(finder.hWndDialog(), nullptr);
}

TEST_F(EditorToolWindowsTest, GoToMovesTheCaretOfTheActiveEditor)
{
    frmEdit* editor = NewWindow(QStringLiteral("0123456789abcdef"));
    editor->SetSelection(10, 0);
    frmGoto window(Active(), nullptr);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.txtGo->text(), QStringLiteral("10"));
    EXPECT_EQ(window.txtGo->selectedText(), QStringLiteral("10"));

    struct Case {
        const char* typed;
        int32_t selStart;
    };
    for (const Case c : {Case{"0", 0}, Case{" 12.2abc", 12}, Case{"abc", 0}, Case{"-5", 0}, Case{"99999", 16}}) {
        window.txtGo->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(window.txtGo, Qt::Key_Return);
        EXPECT_EQ(editor->SelStart(), c.selStart) << c.typed;
    }
    window.txtGo->setText(QStringLiteral("3"));
    QTest::mouseClick(window.cmdGo, Qt::LeftButton);
    EXPECT_EQ(editor->SelText(), QStringLiteral("3")) << "the character at the position is selected";

    active = nullptr;
    window.txtGo->setText(QStringLiteral("5"));
    QTest::mouseClick(window.cmdGo, Qt::LeftButton);
    EXPECT_EQ(editor->SelStart(), 3) << "without an active editor nothing moves";
}

TEST_F(EditorToolWindowsTest, TheKeypadInsertsByteCommandsIntoTheActiveEditor)
{
    frmEdit* editor = NewWindow(QStringLiteral("[]"));
    editor->SetSelection(1, 0);
    frmConvert keypad(
        Active(), [this] { return NewWindow(QString()); }, nullptr);
    keypad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&keypad));
    QList<QPushButton*> keys = keypad.cmdNumber + keypad.cmdLetter;
    keys << keypad.cmdBack << keypad.cmdClear;
    for (QPushButton* key : keys)
        for (QPushButton* other : keys)
            EXPECT_TRUE(key == other || !key->geometry().intersects(other->geometry()))
                << key->text().toStdString() << " lies under " << other->text().toStdString();
    EXPECT_FALSE(keypad.cmdLetter.at(0)->isEnabled());
    EXPECT_FALSE(keypad.cmdBack->isEnabled());
    QTest::keyClicks(&keypad, QStringLiteral("200"));
    EXPECT_EQ(keypad.lblNumber->text(), QStringLiteral("200"));
    EXPECT_TRUE(keypad.cmdBack->isEnabled());
    QTest::mouseClick(keypad.cmdInsertNumber, Qt::LeftButton);
    EXPECT_EQ(editor->Text(), QStringLiteral("[<0><200>]"));

    keypad.optFormat.at(1)->click();
    EXPECT_EQ(keypad.lblNumber->text(), QStringLiteral("C8"));
    EXPECT_TRUE(keypad.cmdLetter.at(5)->isEnabled());
    QTest::keyClick(&keypad, Qt::Key_Escape);
    QTest::keyClicks(&keypad, QStringLiteral("1b"));
    editor->SetSelection(1, 3);
    QTest::mouseClick(keypad.cmdInsertNumber, Qt::LeftButton);
    EXPECT_EQ(editor->Text(), QStringLiteral("[h 1B<200>]")) << "a selection is replaced by the bare number";

    keypad.optFormat.at(2)->click();
    EXPECT_FALSE(keypad.cmdNumber.at(2)->isEnabled());
    QTest::keyClicks(&keypad, QStringLiteral("2"));
    EXPECT_EQ(keypad.lblNumber->text(), QStringLiteral("0000000000011011")) << "no 2 in binary";
}

TEST_F(EditorToolWindowsTest, TheKeypadAsksForAWindowWhenThereIsNone)
{
    frmConvert keypad(
        Active(), [this] { return NewWindow(QString()); }, nullptr);
    QTest::keyClicks(&keypad, QStringLiteral("65"));
    answers = {platform::vbNo};
    QTest::mouseClick(keypad.cmdInsertNumber, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).text,
              QStringLiteral("You must open a new data window to insert commands. Open a new data window now?"));
    EXPECT_EQ(Globals()->objEditWindows->Count(), 0);

    answers = {platform::vbYes};
    QTest::mouseClick(keypad.cmdInsertNumber, Qt::LeftButton);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Text(), QStringLiteral("<65>"));
}

TEST(DesktopRegionTest, AWindowMustLieWhollyOnTheMonitors)
{
    const QList<QRect> sideBySide = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        QRect window;
        bool inside;
        const char* why;
    };
    const Case cases[] = {
        {QRect(100, 100, 800, 600), true, "on the primary monitor"},
        {QRect(1500, 100, 1000, 600), true, "across both"},
        {QRect(2400, 100, 801, 600), false, "one pixel past the right edge"},
        {QRect(2000, 900, 400, 150), false, "in the gap below the shorter monitor"},
        {QRect(-10, 0, 100, 100), false, "left of everything"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdlDesktopRgn::IsInsideMonitors(c.window, sideBySide), c.inside) << c.why;
    EXPECT_FALSE(mdlDesktopRgn::IsInsideMonitors(QRect(0, 0, 10, 10), {})) << "no monitors";
}

} // namespace
