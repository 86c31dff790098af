#include "script/commands/frmExecuteScript.h"

#include "comm/clsCommuncationSettings.h"
#include "support/ConnectionFixture.h"
#include "support/CountingScriptWork.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

class ExecuteScriptWindowTest : public ConnectionFixture {};

TEST_F(ExecuteScriptWindowTest, TheHandshakeBoxFollowsPortAndHandshaking)
{
    QWidget main;
    main.show();
    frmExecuteScript window(*connection, &main);
    window.Show();
    const struct {
        const char* port;
        const char* handshaking;
        bool shown;
    } cases[] = {
        {"COM1:", "Hardware (Quorvel)", true},
        {"COM1:", "Hardware (Windows)", false},
        {"LPT1:", "Hardware (Quorvel)", false},
    };
    for (const auto& c : cases) {
        connection->CommSettings->TransmitPort = QString::fromLatin1(c.port);
        connection->CommSettings->Handshaking = QString::fromLatin1(c.handshaking);
        window.chkWaitHS->show();
        window.DoHSUpdate();
        EXPECT_EQ(window.chkWaitHS->isVisible(), c.shown) << c.port << " " << c.handshaking;
    }
    EXPECT_EQ(window.chkWaitHS->text(), "Waiting for CTS to Clear");
}

TEST_F(ExecuteScriptWindowTest, CancelAndCloseSetTheCancelFlagAndTheWindowStays)
{
    QWidget main;
    main.show();
    frmExecuteScript window(*connection, &main);
    window.Show();
    window.cmdCancel->click();
    EXPECT_TRUE(connection->CancelPrint());
    connection->ResetCancelPrint();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(connection->CancelPrint());
    connection->ResetCancelPrint();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.isVisible()) << "Escape leaves the window with its Cancel while the run ends";
    EXPECT_TRUE(connection->CancelPrint()) << "Escape cancels as the Cancel button does";

    main.setEnabled(false);
    window.SetBufferCaption(QStringLiteral("5 bytes written."));
    EXPECT_EQ(window.BufferCaption(), "5 bytes written.");
    window.Unload();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(main.isEnabled()) << "the end of the operation gives the main window back";
}

// The window of a run it is sent the state of (a command-line run's copy):
// it shows the box and the note as given, and its Cancel and close box go to
// that run.
TEST(ExecuteScriptWindowOfOtherWork, ShowsWhatItIsGivenAndCancelsThatWork)
{
    auto work = std::make_unique<CountingScriptWork>();
    CountingScriptWork& counted = *work;
    frmExecuteScript window(std::move(work), nullptr);
    window.Show();
    window.ShowHandshake({true, true, HandshakeBox::kWriteReadyText});
    EXPECT_TRUE(window.chkWaitHS->isVisible());
    EXPECT_TRUE(window.chkWaitHS->isChecked());
    EXPECT_EQ(window.chkWaitHS->text(), HandshakeBox::kWriteReadyText);
    window.SetWaitHandshake(false);
    window.DoHSUpdate();
    EXPECT_FALSE(window.chkWaitHS->isChecked()) << "the fit to the port keeps the tick";
    EXPECT_TRUE(window.chkWaitHS->isVisible());

    EXPECT_FALSE(window.lblNote->isVisible());
    window.SetNote(QStringLiteral("Where the output goes."));
    EXPECT_TRUE(window.lblNote->isVisible());
    EXPECT_EQ(window.lblNote->text(), "Where the output goes.");
    window.SetNote(QString());
    EXPECT_FALSE(window.lblNote->isVisible());

    window.cmdCancel->click();
    EXPECT_FALSE(window.close());
    EXPECT_EQ(counted.cancels, 2);
    EXPECT_TRUE(window.isVisible());
    window.Unload();
    EXPECT_FALSE(window.isVisible());
}
