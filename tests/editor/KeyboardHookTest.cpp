#include "editor/mdlKeyboardHook.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FakeHost final : public KeyboardHookHost {
public:
    bool running = false;
    int pauses = 0;
    int cancels = 0;
    QMap<QString, QString> captions;

    bool ScriptRunning() const override { return running; }
    void PauseScript() override { ++pauses; }
    void CancelPrint() override { ++cancels; }
    void SetMenuCaption(const QString& menu, int index, const QString& caption) override
    {
        captions[menu + QString::number(index)] = caption;
    }
};

class KeyboardHookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mdlKeyboardHook::SetHost(&host);
        mdlKeyboardHook::InstallKeyboardHook();
        edit->show();
    }
    void TearDown() override
    {
        while (mdlKeyboardHook::IsKeyboardHookInstalled())
            mdlKeyboardHook::RemoveKeyboardHook();
        mdlKeyboardHook::ShowStandardMenuCaptions();
        mdlKeyboardHook::SetHost(nullptr);
    }

    // Keys without a character, sent as the window system delivers them.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(edit.get(), &event);
    }

    FakeHost host;
    std::unique_ptr<QLineEdit> edit = std::make_unique<QLineEdit>();
};

TEST_F(KeyboardHookTest, HeldCtrlShowsTheAlternativeMenuCaptions)
{
    QTest::keyPress(edit.get(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(mdlKeyboardHook::bolControlCaptions());
    EXPECT_EQ(host.captions.value(QStringLiteral("mnuTools0")), QStringLiteral("&Upload File Directly to Printer..."));
    EXPECT_EQ(host.captions.value(QStringLiteral("mnuReturnData13")),
              QStringLiteral("Create Resource From Last Posted Data..."));
    EXPECT_EQ(host.captions.value(QStringLiteral("mnuTools4")), QStringLiteral("Tag Management..."));

    QTest::keyRelease(edit.get(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(mdlKeyboardHook::bolControlCaptions());
    EXPECT_EQ(host.captions.value(QStringLiteral("mnuTools0")), QStringLiteral("&Upload File to Printer..."));
    EXPECT_EQ(host.captions.value(QStringLiteral("mnuReturnData13")),
              QStringLiteral("Save Last Posted Data as Binary File..."));
    EXPECT_EQ(host.captions.value(QStringLiteral("mnuTools4")), QStringLiteral("&Launch Font Editor"));
}

// Ctrl pressed or let go while another program had the keyboard never reaches
// the key watch; the main window's poll shows it. A poll that finds the keys as
// before leaves what the watch showed alone.
TEST_F(KeyboardHookTest, APollShowsTheCtrlKeyTheWatchDidNotSee)
{
    mdlKeyboardHook::RemoveKeyboardHook();
    QTest::keyPress(edit.get(), Qt::Key_Control, Qt::ControlModifier);
    ASSERT_FALSE(mdlKeyboardHook::bolControlCaptions()) << "the watch saw nothing";
    mdlKeyboardHook::PollControlKeys();
    EXPECT_TRUE(mdlKeyboardHook::bolControlCaptions());
    EXPECT_EQ(host.captions.value(QStringLiteral("mnuTools4")), QStringLiteral("Tag Management..."));

    QTest::keyRelease(edit.get(), Qt::Key_Control, Qt::NoModifier);
    mdlKeyboardHook::PollControlKeys();
    EXPECT_FALSE(mdlKeyboardHook::bolControlCaptions());
    EXPECT_EQ(host.captions.value(QStringLiteral("mnuTools4")), QStringLiteral("&Launch Font Editor"));

    mdlKeyboardHook::ShowCtrlMenuCaptions();
    mdlKeyboardHook::PollControlKeys();
    EXPECT_TRUE(mdlKeyboardHook::bolControlCaptions());
}

TEST_F(KeyboardHookTest, PauseAndBreakReachOnlyARunningScript)
{
    Press(Qt::Key_Pause);
    Press(Qt::Key_Pause, Qt::ControlModifier);
    EXPECT_EQ(host.pauses + host.cancels, 0);

    host.running = true;
    Press(Qt::Key_Pause);
    EXPECT_GE(host.pauses, 1);
    EXPECT_EQ(host.cancels, 0);
    Press(Qt::Key_Pause, Qt::ControlModifier);
    Press(Qt::Key_Cancel);
    EXPECT_GE(host.cancels, 2);

    // Ctrl+Pause on an X display: no Qt key, only the Break keysym.
    host.cancels = 0;
    QKeyEvent breakKey(QEvent::KeyPress, 0, Qt::ControlModifier, 0, 0xff6b, 0);
    QCoreApplication::sendEvent(edit.get(), &breakKey);
    EXPECT_GE(host.cancels, 1) << "Ctrl+Break as the keyboard delivers it";
}

TEST_F(KeyboardHookTest, KeysStillReachTheFocusedWindow)
{
    QTest::keyClicks(edit.get(), QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

TEST_F(KeyboardHookTest, AScriptRunsOwnInstallLeavesTheProgramsInPlace)
{
    mdlKeyboardHook::InstallKeyboardHook();
    mdlKeyboardHook::RemoveKeyboardHook();
    EXPECT_TRUE(mdlKeyboardHook::IsKeyboardHookInstalled());
    mdlKeyboardHook::RemoveKeyboardHook();
    EXPECT_FALSE(mdlKeyboardHook::IsKeyboardHookInstalled());
    mdlKeyboardHook::RemoveKeyboardHook();
    QTest::keyPress(edit.get(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(mdlKeyboardHook::bolControlCaptions()) << "removed: Ctrl changes nothing";
    QTest::keyRelease(edit.get(), Qt::Key_Control, Qt::NoModifier);
}

} // namespace
