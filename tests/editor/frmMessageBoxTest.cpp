#include "editor/frmMessageBox.h"

#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxDialog.h"
#include "platform/WindowUnits.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Acts on the message box once it is shown modally; a box left open is closed
// after a while so that a failing test cannot hang.
void WhenShown(std::function<void(frmMessageBox&)> action)
{
    QTimer::singleShot(0, [action] {
        if (auto* box = qobject_cast<frmMessageBox*>(QApplication::activeModalWidget()))
            action(*box);
    });
    QTimer::singleShot(5000, [] {
        if (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
}

TEST(frmMessageBoxTest, YesNoCancelAnswers)
{
    struct Case {
        const char* what;
        std::function<void(frmMessageBox&)> act;
        int32_t answer;
        bool toAll;
    };
    const Case cases[] = {
        {"Yes", [](frmMessageBox& b) { b.cmdYes->click(); }, platform::vbYes, false},
        {"No", [](frmMessageBox& b) { b.cmdNo->click(); }, platform::vbNo, false},
        {"Cancel", [](frmMessageBox& b) { b.cmdCancel->click(); }, platform::vbCancel, false},
        {"Yes to All", [](frmMessageBox& b) { b.cmdYesToAll->click(); }, platform::vbYes, true},
        {"Yes after Yes to All", [](frmMessageBox& b) { b.cmdYes->click(); }, platform::vbYes, false},
        {"No to All", [](frmMessageBox& b) { b.cmdNoToAll->click(); }, platform::vbNo, true},
        {"title-bar close", [](frmMessageBox& b) { b.close(); }, platform::vbCancel, false},
        {"Escape", [](frmMessageBox& b) { b.reject(); }, platform::vbCancel, false},
    };
    frmMessageBox box;
    for (const Case& c : cases) {
        WhenShown(c.act);
        bool toAll = !c.toAll;
        EXPECT_EQ(box.YesNoCancel(QStringLiteral("Do you want to save changes to Data Window 1?"),
                                  QStringLiteral("Save Changes"), toAll, nullptr),
                  c.answer)
            << c.what;
        EXPECT_EQ(toAll, c.toAll) << c.what;
    }
}

TEST(frmMessageBoxTest, QuestionLayoutBesideTheIcon)
{
    frmMessageBox box;
    bool shownRight = false;
    WhenShown([&](frmMessageBox& b) {
        shownRight =
            b.windowTitle() == QStringLiteral("Save Changes") && b.fraButtons->isVisible() && !b.txtError->isVisible();
        b.cmdCancel->click();
    });
    bool toAll = false;
    box.YesNoCancel(QStringLiteral("Short question?"), QStringLiteral("Save Changes"), toAll, nullptr);
    EXPECT_TRUE(shownRight);
    // The message starts two margins right of the icon, centred on it; the buttons two margins below it
    // (930 twips each for 32-pixel icons).
    const int32_t icon =
        platform::TwipsFromPixels(box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box));
    EXPECT_EQ(box.lblMessage->x(), platform::PixelsFromTwips(icon + 450));
    EXPECT_EQ(box.fraButtons->y(), platform::PixelsFromTwips(icon + 450));
    EXPECT_NEAR(box.lblMessage->geometry().center().y(), platform::PixelsFromTwips(icon / 2 + 225), 1);
    EXPECT_GE(box.width(), box.fraButtons->geometry().right());

    WhenShown([](frmMessageBox& b) { b.cmdCancel->click(); });
    box.YesNoCancel(QString(40, QLatin1Char('x')).append(QStringLiteral(" long words")).repeated(8),
                    QStringLiteral("Save Changes"), toAll, nullptr);
    EXPECT_GT(box.fraButtons->y(), box.lblMessage->geometry().bottom()) << "a long message pushes the buttons down";
}

TEST(frmMessageBoxTest, MinimizedOwnerIsRestoredFirst)
{
    QWidget owner;
    owner.showMinimized();
    ASSERT_TRUE(owner.isMinimized());
    WhenShown([](frmMessageBox& b) { b.cmdNo->click(); });
    frmMessageBox box;
    bool toAll = false;
    EXPECT_EQ(box.YesNoCancel(QStringLiteral("?"), QStringLiteral("Save Changes"), toAll, &owner), platform::vbNo);
    EXPECT_FALSE(owner.isMinimized());
}

TEST(frmMessageBoxTest, ScriptErrorBoxSelectsTheFailingText)
{
    const QString script = QStringLiteral("line one\r\nline two\r\n<ERR> here");
    struct Case {
        const char* what;
        bool reveal;
        std::function<void(frmMessageBox&)> act;
        int32_t answer;
    };
    const Case cases[] = {
        {"OK", true, [](frmMessageBox& b) { b.cmdOkErr->click(); }, platform::vbOK},
        {"Reveal In Script", true, [](frmMessageBox& b) { b.cmdReveal->click(); }, platform::vbYes},
        {"closed", true, [](frmMessageBox& b) { b.close(); }, platform::vbOK},
    };
    for (const Case& c : cases) {
        frmMessageBox box;
        QString selected;
        bool revealEnabled = false;
        WhenShown([&](frmMessageBox& b) {
            selected = b.txtError->textCursor().selectedText();
            revealEnabled = b.cmdReveal->isEnabled();
            c.act(b);
        });
        EXPECT_EQ(box.ScriptErrorBox(QStringLiteral("Unknown command error"),
                                     QStringLiteral("Quorvel Script Runtime Error"), script,
                                     QStringLiteral("Called from line 1"), 20, 5, c.reveal, nullptr),
                  c.answer)
            << c.what;
        EXPECT_EQ(selected, QStringLiteral("<ERR>")) << c.what;
        EXPECT_TRUE(revealEnabled);
        EXPECT_TRUE(box.txtError->toPlainText().endsWith(QStringLiteral("\nCalled from line 1")));
        EXPECT_FALSE(box.fraButtons->isVisible());
    }

    frmMessageBox box;
    bool revealEnabled = true;
    WhenShown([&](frmMessageBox& b) {
        revealEnabled = b.cmdReveal->isEnabled();
        b.cmdOkErr->click();
    });
    EXPECT_EQ(box.ScriptErrorBox(QStringLiteral("Error"), QStringLiteral("Quorvel Script Runtime Error"), script,
                                 QString(), 0, 0, false, nullptr),
              platform::vbOK);
    EXPECT_FALSE(revealEnabled);
}

TEST(frmMessageBoxTest, ProgramMessageBoxesShowThisWindow)
{
    const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler({});
    frmMessageBox::Install();

    WhenShown([](frmMessageBox& b) { b.cmdNoToAll->click(); });
    bool toAll = false;
    EXPECT_EQ(platform::MsgBoxToAll(QStringLiteral("Save?"), QStringLiteral("Save Changes"), toAll), platform::vbNo);
    EXPECT_TRUE(toAll);

    WhenShown([](frmMessageBox& b) { b.close(); });
    EXPECT_EQ(platform::MsgBoxToAll(QStringLiteral("Save?"), QStringLiteral("Save Changes"), toAll),
              platform::vbCancel);
    EXPECT_FALSE(toAll);

    QString selected;
    WhenShown([&](frmMessageBox& b) {
        selected = b.txtError->textCursor().selectedText();
        b.cmdReveal->click();
    });
    platform::ScriptErrorView view{QStringLiteral("ab\r\ncd"), QString(), 4, 2, true};
    EXPECT_EQ(platform::ScriptErrorBox(QStringLiteral("Error"), QStringLiteral("Quorvel Script Runtime Error"), view),
              platform::vbYes);
    EXPECT_EQ(selected, QStringLiteral("cd"));

    platform::SetMessageBoxHandler(previous);
}

TEST(frmMessageBoxTest, AShortErrorLeavesRoomForTheWholeTitle)
{
    const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler({});
    frmMessageBox::Install();
    int shownWidth = 0;
    int needed = 0;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->adjustSize();
            shownWidth = box->width();
            needed = platform::TitleWidth(*box);
            box->close();
        }
    });
    platform::MsgBox(QStringLiteral("Unrecognized command error at 4."), platform::MsgButtons::OK,
                     platform::MsgIcon::None, QStringLiteral("Quorvel Script Runtime Error"));
    EXPECT_GT(needed, 0);
    EXPECT_GE(shownWidth, needed);
    platform::SetMessageBoxHandler(previous);
}

// Help shows its topic while the question stays open: the box is not shown
// again over the help it opened.
TEST(frmMessageBoxTest, HelpOfAProgramMessageBoxLeavesItOpen)
{
    const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler({});
    frmMessageBox::Install();
    QList<int32_t> opened;
    const platform::HelpHandler previousHelp =
        platform::SetHelpHandler([&opened](int32_t context) { opened.append(context); });
    bool stayedOpen = false;
    QTimer::singleShot(0, [&stayedOpen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        box->button(QMessageBox::Help)->click();
        stayedOpen = box->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    QTimer::singleShot(5000, [] {
        if (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
    EXPECT_EQ(platform::MsgBox(QStringLiteral("Unrecognized command error at 4."), platform::MsgButtons::OK,
                               platform::MsgIcon::None, QStringLiteral("Quorvel Script Runtime Error"), 0x1002),
              platform::vbOK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(opened, QList<int32_t>{0x1002});
    platform::SetHelpHandler(previousHelp);
    platform::SetMessageBoxHandler(previous);
}

// F1 in either error box opens the error's topic and leaves the box open; the
// standard box shows the failing command below its message.
TEST(frmMessageBoxTest, F1InAnErrorBoxOpensTheErrorsTopic)
{
    const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler({});
    frmMessageBox::Install();
    QList<int32_t> opened;
    const platform::HelpHandler previousHelp =
        platform::SetHelpHandler([&opened](int32_t context) { opened.append(context); });
    QStringList stayedOpen;
    QString detailShown;
    const auto pressF1 = [&] {
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            box->activateWindow();
            (void)QTest::qWaitForWindowActive(box);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_F1);
            if (box->isVisible())
                stayedOpen << box->metaObject()->className();
            if (auto* standard = qobject_cast<QMessageBox*>(box))
                detailShown = standard->informativeText();
            QTest::keyClick(box, Qt::Key_Escape);
        });
    };
    QTimer::singleShot(5000, [] {
        if (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
    platform::MessageRequest request;
    request.text = QStringLiteral("Unrecognized command error at 4.");
    request.detail = QStringLiteral("The command that failed: <BOGUS>");
    request.title = QStringLiteral("Quorvel Script Runtime Error");
    request.helpContext = 0x1002;
    pressF1();
    EXPECT_EQ(platform::MsgBox(request), platform::vbOK);
    platform::ScriptErrorView script;
    script.scriptText = QStringLiteral("<X>");
    pressF1();
    EXPECT_EQ(platform::ScriptErrorBox(QStringLiteral("Within function call located at 3:"),
                                       QStringLiteral("Quorvel Script Runtime Error"), script, 0x1200),
              platform::vbOK);
    EXPECT_EQ(opened, (QList<int32_t>{0x1002, 0x1200}));
    EXPECT_EQ(stayedOpen, (QStringList{QStringLiteral("QMessageBox"), QStringLiteral("frmMessageBox")}));
    EXPECT_EQ(detailShown, request.detail);
    platform::SetHelpHandler(previousHelp);
    platform::SetMessageBoxHandler(previous);
}

TEST(frmMessageBoxTest, ScriptedAndMissingAnswers)
{
    const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler({});
    bool toAll = true;
    EXPECT_EQ(platform::MsgBoxToAll(QStringLiteral("Save?"), QString(), toAll), platform::vbCancel)
        << "without a handler the cautious answer";
    EXPECT_FALSE(toAll);
    EXPECT_EQ(platform::ScriptErrorBox(QStringLiteral("Error"), QString(), {}), platform::vbOK);

    QList<platform::MessageRequest> asked;
    platform::SetMessageBoxHandler([&](const platform::MessageRequest& request) {
        asked.append(request);
        return int(platform::vbYesToAll);
    });
    EXPECT_EQ(platform::MsgBoxToAll(QStringLiteral("Save?"), QString(), toAll), platform::vbYes);
    EXPECT_TRUE(toAll);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).buttons, platform::MsgButtons::YesNoCancelToAll);
    EXPECT_EQ(asked.at(0).title, QStringLiteral("Quorvel"));
    platform::SetMessageBoxHandler(previous);
}

} // namespace
