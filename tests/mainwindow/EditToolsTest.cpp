#include "MainWindowFixture.h"

#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "core/clsSettings.h"
#include "editor/clsFindReplace.h"
#include "editor/clsUndo.h"
#include "editor/frmConvert.h"
#include "editor/frmEdit.h"
#include "editor/frmFind.h"
#include "editor/frmGoto.h"
#include "mainwindow/QuickCommands.h"
#include "support/UserInput.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The program's editor tools, driven through its menus, dialogs and boxes.
class EditToolsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return int(request.buttons == platform::MsgButtons::YesNoCancelToAll ? platform::vbNo : platform::vbOK);
        });
    }

    static QAction* MenuItem(frmMain* window, const QString& menu, const QString& item)
    {
        for (QAction* top : window->menuBar()->actions())
            if (top->menu() && top->text() == menu)
                for (QAction* action : top->menu()->actions())
                    if (action->text() == item)
                        return action;
        return nullptr;
    }
    static frmEdit* Editor(frmMain* window, const QString& text)
    {
        frmEdit* editor = window->CreateNewEditForm();
        editor->SetText(text);
        editor->SetSelection(0, 0);
        return editor;
    }
    template <typename Window> static Window* ToolWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* tool = qobject_cast<Window*>(widget); tool && tool->isVisible())
                return tool;
        return nullptr;
    }

    QList<platform::MessageRequest> asked;
};

TEST_F(EditToolsTest, FindAndReplaceActOnTheActiveEditor)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    frmEdit* editor = Editor(window, QStringLiteral("one two\r\none"));
    asked.clear();
    QAction* find = MenuItem(window, QStringLiteral("&Edit"), QStringLiteral("&Find..."));
    ASSERT_NE(find, nullptr);
    find->trigger();
    frmFind* dialog = window->objFindReplace->hWndDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->chkWholeWord->isHidden());
    QTest::keyClicks(dialog->txtFind, QStringLiteral("ONE"));
    QTest::mouseClick(dialog->cmdFindNext, Qt::LeftButton);
    EXPECT_EQ(editor->SelStart(), 0);
    EXPECT_EQ(editor->SelText(), QStringLiteral("one"));
    QTest::keyClick(dialog->txtFind, Qt::Key_Return);
    EXPECT_EQ(editor->SelStart(), 9) << "the next one, past the line break";
    QTest::keyClick(dialog->txtFind, Qt::Key_Return);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).text, QStringLiteral("Cannot find \"ONE\"."));
    EXPECT_EQ(editor->SelStart(), 9) << "the selection stays";

    MenuItem(window, QStringLiteral("&Edit"), QStringLiteral("&Replace..."))->trigger();
    frmFind* replace = window->objFindReplace->hWndDialog();
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->txtFind->text(), QStringLiteral("ONE")) << "the last search is offered";
    replace->txtReplace->setText(QStringLiteral("1"));
    editor->SetSelection(0, 0);
    QTest::mouseClick(replace->cmdReplace, Qt::LeftButton);
    EXPECT_EQ(editor->Text(), QStringLiteral("one two\r\none")) << "the first Replace only finds";
    EXPECT_EQ(editor->SelStart(), 0);
    QTest::mouseClick(replace->cmdReplace, Qt::LeftButton);
    EXPECT_EQ(editor->Text(), QStringLiteral("1 two\r\none"));
    EXPECT_EQ(editor->SelStart(), 7) << "and the next one is found";

    editor->SetText(QStringLiteral("one one none"));
    QTest::mouseClick(replace->cmdReplaceAll, Qt::LeftButton);
    EXPECT_EQ(editor->Text(), QStringLiteral("1 1 n1"));
    editor->Undo->Undo();
    EXPECT_EQ(editor->Text(), QStringLiteral("one one none")) << "Replace All is one undo step";
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("LastReplace")));
    Close(window);
}

TEST_F(EditToolsTest, GoToKeypadAndCaretPanel)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    frmEdit* editor = Editor(window, QStringLiteral("abc\r\ndef"));
    const QLabel* caret = window->stbStatus->findChild<QLabel*>(QStringLiteral("CaretPosition"));
    ASSERT_NE(caret, nullptr);
    editor->txtEdit->setFocus();
    editor->SetSelection(6, 0);
    EXPECT_TRUE(caret->isVisibleTo(window));
    EXPECT_EQ(caret->text(), QStringLiteral("Line 2    Char 2    Pos 6 "));

    MenuItem(window, QStringLiteral("&Edit"), QStringLiteral("&Go To..."))->trigger();
    frmGoto* go = ToolWindow<frmGoto>();
    ASSERT_NE(go, nullptr);
    go->txtGo->setText(QStringLiteral("2"));
    QTest::keyClick(go->txtGo, Qt::Key_Return);
    EXPECT_EQ(editor->SelText(), QStringLiteral("c"));
    EXPECT_EQ(caret->text(), QStringLiteral("Line 1    Char 3    Sel 1    Pos 2 "));

    MenuItem(window, QStringLiteral("&Tools"), QStringLiteral("&Convert Numbers..."))->trigger();
    frmConvert* keypad = ToolWindow<frmConvert>();
    ASSERT_NE(keypad, nullptr);
    editor->SetSelection(3, 0);
    QTest::keyClicks(keypad, QStringLiteral("27"));
    QTest::mouseClick(keypad->cmdInsertNumber, Qt::LeftButton);
    EXPECT_EQ(editor->Text(), QStringLiteral("abc<27>\r\ndef"));
    Close(window);
}

// Ctrl+F, Ctrl+H and Ctrl+G open their windows and type nothing into the
// script; Go To is labelled and Escape closes it; the tool windows and the help
// open centred over the main window, not in a corner of the screen.
TEST_F(EditToolsTest, TheToolKeysOpenTheirWindowsOverTheMainWindow)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->showNormal();
    window->setGeometry(120, 90, 640, 480);
    frmEdit* editor = Editor(window, QStringLiteral("abc"));
    const auto pressOnTheScript = [&](Qt::Key key) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        editor->txtEdit->setFocus();
        QTest::keyClick(editor->txtEdit, key, Qt::ControlModifier);
    };
    // Within the few pixels a window frame added after the placing may shift it.
    const auto overTheWindow = [window](const QWidget* tool) {
        return (tool->frameGeometry().center() - window->frameGeometry().center()).manhattanLength() <= 8;
    };

    pressOnTheScript(Qt::Key_F);
    frmFind* find = window->objFindReplace->hWndDialog();
    ASSERT_NE(find, nullptr) << "Ctrl+F finds";
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(find->windowTitle(), QStringLiteral("Find"));
    find->close();
    pressOnTheScript(Qt::Key_H);
    frmFind* replace = window->objFindReplace->hWndDialog();
    ASSERT_NE(replace, nullptr) << "Ctrl+H replaces";
    EXPECT_EQ(replace->windowTitle(), QStringLiteral("Replace"));
    replace->close();
    pressOnTheScript(Qt::Key_G);
    frmGoto* go = ToolWindow<frmGoto>();
    ASSERT_NE(go, nullptr) << "Ctrl+G goes to a position";
    EXPECT_EQ(editor->Text(), QStringLiteral("abc")) << "no key reached the script";

    const auto* label = go->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), go->txtGo);
    EXPECT_FALSE(label->text().isEmpty());
    EXPECT_TRUE(overTheWindow(go)) << "Go To opens over the main window";
    go->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(go));
    QTest::keyClick(go->txtGo, Qt::Key_Escape);
    EXPECT_FALSE(go->isVisible()) << "Escape closes Go To";

    MenuItem(window, QStringLiteral("&Tools"), QStringLiteral("&Convert Numbers..."))->trigger();
    frmConvert* keypad = ToolWindow<frmConvert>();
    ASSERT_NE(keypad, nullptr);
    EXPECT_TRUE(overTheWindow(keypad)) << "the keypad opens over the main window";
    keypad->close();

    for (QAction* item : window->mnuHelp->actions())
        if (item->objectName() == QStringLiteral("mnuHelpContents"))
            item->trigger();
    QWidget* help = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("HelpWindow") && widget->isVisible())
            help = widget;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(overTheWindow(help)) << "the help opens over the main window";
    EXPECT_TRUE(QTest::qWaitForWindowActive(help)) << "the help comes to the front";
    help->close();
    Close(window);
}

TEST_F(EditToolsTest, TheQuickCommandBoxSendsAndKeepsItsCommands)
{
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    QByteArray received;
    QObject::connect(&printer, &QTcpServer::newConnection, [&] {
        QTcpSocket* peer = printer.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer, &received] { received += peer->readAll(); });
    });
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    const QString port = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort());
    window->clsIO->CommSettings->TransmitPort = port;
    window->clsIO->CommSettings->LeavePortsOpen = true;
    window->clsIO->ChangePortName(port);
    asked.clear();

    QComboBox* box = window->CmbRecentCommands;
    // A command goes as typed: "a" is not completed to a kept command.
    const struct {
        QString typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } sends[] = {
        {QStringLiteral("AB<h 43>"), Qt::Key_Return, Qt::NoModifier},
        {QStringLiteral("<LF>"), Qt::Key_Enter, Qt::KeypadModifier},
        {QStringLiteral("a"), Qt::Key_Return, Qt::NoModifier},
        {QStringLiteral("AB<h 43>"), Qt::Key_Return, Qt::NoModifier},
    };
    for (const auto& send : sends) {
        ASSERT_EQ(qvtest::ClickOn(*box), box) << "a click gives the box the keys";
        // The box shows the command sent last.
        qvtest::PressKey(Qt::Key_A, Qt::ControlModifier);
        qvtest::TypeKeys(send.typed);
        qvtest::PressKey(send.key, send.modifiers);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return received == QByteArray("ABC\naABC"); }, 5000))
        << received.toHex().toStdString();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), QStringLiteral("AB<h 43>")) << "the latest first, once";
    EXPECT_EQ(box->itemText(1), QStringLiteral("a"));
    EXPECT_EQ(box->itemText(2), QStringLiteral("<LF>"));
    EXPECT_TRUE(asked.isEmpty()) << asked.value(0).text.toStdString();
    window->clsIO->CommSettings->LeavePortsOpen = false;
    window->clsIO->ClosePorts(false);
    Close(window);

    window = Start();
    ASSERT_NE(window, nullptr);
    box = window->CmbRecentCommands;
    ASSERT_EQ(box->count(), 3) << "the list is kept";
    EXPECT_EQ(box->itemText(0), QStringLiteral("AB<h 43>"));
    EXPECT_EQ(box->currentText(), QString());
    Close(window);
}

} // namespace

// Text dropped or pasted into the quick command box comes in as script
// notation: the box's own format, or with Shift the program's text format.
// A paste goes to the box that has the keys, not to the open document.
TEST_F(EditToolsTest, DataDroppedOrPastedIntoTheQuickCommandBoxIsWrittenAsNotation)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    Globals()->objSettings->ShowHighASCII = false;
    frmEdit* editor = Editor(window, QString());
    QComboBox* box = window->CmbRecentCommands;
    ASSERT_EQ(qvtest::ClickOn(*box), box);
    const QString data = QStringLiteral("\x1b"
                                        "A<");
    QGuiApplication::clipboard()->setText(data);
    enum class Way { Keys, Menu, Drop };
    const struct {
        const char* name;
        Way way;
        Qt::Key key;
        Qt::KeyboardModifiers keys;
        QString shown;
    } cases[] = {
        {"pasted", Way::Keys, Qt::Key_V, Qt::ControlModifier, QStringLiteral("<ESC>A<")},
        {"pasted with Shift", Way::Keys, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier,
         QStringLiteral("<ESC>A<LT>")},
        {"pasted by Shift+Insert", Way::Keys, Qt::Key_Insert, Qt::ShiftModifier, QStringLiteral("<ESC>A<LT>")},
        {"pasted from the box's menu", Way::Menu, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("<ESC>A<")},
        {"dropped", Way::Drop, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("<ESC>A<")},
        {"dropped with Shift", Way::Drop, Qt::Key_unknown, Qt::ShiftModifier, QStringLiteral("<ESC>A<LT>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box->clearEditText();
        switch (c.way) {
        case Way::Keys:
            qvtest::PressKey(c.key, c.keys);
            break;
        case Way::Menu: {
            bool chosen = false;
            QTimer::singleShot(0, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                for (QAction* item : menu->actions())
                    if (item->text().startsWith(QStringLiteral("&Paste"))) {
                        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                        chosen = true;
                    }
                menu->close();
            });
            qvtest::ClickOn(*box, Qt::RightButton);
            EXPECT_TRUE(chosen) << "the box's menu offers Paste";
            break;
        }
        case Way::Drop: {
            QMimeData dropped;
            dropped.setText(data);
            ASSERT_TRUE(qvtest::DropOn(*box, dropped, c.keys));
            break;
        }
        }
        EXPECT_EQ(box->currentText(), c.shown);
    }
    EXPECT_EQ(editor->Text(), QString());
    Close(window);
}

// A command longer than a line edit takes by default is kept whole; one
// longer than the box takes is refused with a word, not cut inside a command.
TEST_F(EditToolsTest, TheQuickCommandBoxTakesLongCommandsWholeOrRefusesThem)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QComboBox* box = window->CmbRecentCommands;
    ASSERT_EQ(qvtest::ClickOn(*box), box);
    const int longest = box->lineEdit()->maxLength();
    const struct {
        const char* name;
        int length;
        bool taken;
    } cases[] = {
        {"past the line edit's default", 40000, true},
        {"as long as the box takes", longest, true},
        {"longer than the box takes", longest + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box->clearEditText();
        asked.clear();
        QGuiApplication::clipboard()->setText(QString(c.length, QLatin1Char('A')));
        qvtest::PressKey(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->currentText().size(), c.taken ? c.length : 0);
        EXPECT_EQ(asked.size(), c.taken ? 0 : 1) << "a refusal says so";
    }
    Close(window);
}

// The longest command the box takes is kept by the next start whatever its
// characters: the settings file bounds a value in bytes, not characters.
TEST_F(EditToolsTest, TheLongestCommandTheBoxTakesIsKeptByTheNextStart)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    const QString command(window->CmbRecentCommands->lineEdit()->maxLength(), QChar(0x20AC));
    QuickCommands(*Globals()->objSettings).Sent(command);
    Close(window);

    asked.clear();
    window = Start();
    ASSERT_NE(window, nullptr);
    for (const platform::MessageRequest& question : std::as_const(asked))
        EXPECT_FALSE(question.text.contains(QStringLiteral("longer than any setting needs")))
            << question.text.left(400).toStdString();
    ASSERT_EQ(window->CmbRecentCommands->count(), 1);
    EXPECT_TRUE(window->CmbRecentCommands->itemText(0) == command);
    Close(window);
}

// Return and keypad Enter on the selected entry of the command panel insert
// its command into the document, as a double click does.
TEST_F(EditToolsTest, ReturnOnACommandPanelEntryInsertsItsCommand)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem* entry = nullptr;
    for (QTreeWidgetItemIterator item(window->lstCommands); *item && !entry; ++item)
        if ((*item)->childCount() == 0)
            entry = *item;
    ASSERT_NE(entry, nullptr) << "the panel lists the printer's commands";
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
        frmEdit* editor = Editor(window, QString());
        // The entry selected with a click, and the key pressed where the click left the keyboard.
        window->lstCommands->scrollToItem(entry);
        const QRect place = window->lstCommands->visualItemRect(entry);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          window->lstCommands->viewport()->mapTo(window, place.center()));
        ASSERT_EQ(window->lstCommands->currentItem(), entry);
        QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_FALSE(editor->Text().isEmpty()) << "the command went into the document";
        editor->SetChanged(false);
        editor->Unload();
    }
    Close(window);
}
