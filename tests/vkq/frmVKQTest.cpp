// The VKQ window on the offscreen platform against a printer on loopback: it
// reads the list into its tree when it opens, shows a chosen node, keeps its
// buttons to the name, turns a close during the read into a cancel, and
// inserts VKQ commands into the active script.

#include "VkqFixture.h"

#include "platform/PopupMenu.h"
#include "vkq/VkqCommands.h"
#include "vkq/frmVKQ.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

class frmVKQTest : public VkqFixture {
protected:
    void SetUp() override
    {
        VkqFixture::SetUp();
        m_previousMenu = platform::SetPopupMenuHandler([this](const platform::PopupMenuRequest& request) {
            menus.append(request);
            return menuChoice;
        });
    }
    void TearDown() override
    {
        window.reset();
        platform::SetPopupMenuHandler(m_previousMenu);
        VkqFixture::TearDown();
    }
    // Opens the window as the main window does and waits for its first read.
    void Open(QPlainTextEdit* script = nullptr)
    {
        window = std::make_unique<frmVKQ>(*connection, Globals()->objXMLSettings, mdlGeneral::SettingsFilePath(),
                                          [script] { return script; });
        window->show();
        ASSERT_TRUE(
            WaitFor([this] { return !window->Session().Tree().IsEmpty() && !window->Session().Busy(); }, 20000));
    }
    QTreeWidgetItem* Item(const QString& key) const { return window->ItemOf(window->Session().Tree().Find(key)); }

    std::unique_ptr<frmVKQ> window;
    QList<platform::PopupMenuRequest> menus;
    int32_t menuChoice = 0;

private:
    platform::PopupMenuHandler m_previousMenu;
};

TEST_F(frmVKQTest, OpeningReadsTheListIntoTheTreeAndAChosenNodeShowsItsChoices)
{
    printer.Answer(R"(! U1 getvar "allcv")", VkqPrinter::Reply{RecordedAllcv(), 64, 10});
    Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorvel VKQ Interface"));
    EXPECT_EQ(window->stBar->currentMessage(), QStringLiteral("Values retrieved successfully."));
    EXPECT_TRUE(window->TimerStTimer->isActive());
    EXPECT_EQ(window->TimerStTimer->interval(), 5000);
    ASSERT_EQ(window->tvVKQ->topLevelItemCount(), 3);
    EXPECT_EQ(window->tvVKQ->topLevelItem(2)->text(0), QStringLiteral("media"));
    EXPECT_EQ(window->tvVKQ->topLevelItem(2)->child(0)->text(0), QStringLiteral("sense"));
    EXPECT_EQ(window->tvVKQ->topLevelItem(2)->child(0)->childCount(), 2);

    window->tvVKQ->setCurrentItem(Item(QStringLiteral("comm.parity")));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("comm.parity"));
    EXPECT_EQ(window->txtValue->text(), QStringLiteral("N"));
    EXPECT_EQ(window->txtFullLine->text(), QStringLiteral("comm.parity : N , Choices: N,E,O"));
    EXPECT_EQ(window->cmbOptionsLst->count(), 3);
    EXPECT_EQ(window->cmbOptionsLst->currentText(), QStringLiteral("N"));
    EXPECT_TRUE(window->cmbOptionsLst->isEnabled());
    EXPECT_TRUE(window->cmdSet->isEnabled());
    EXPECT_EQ(window->cmdGet->text(), QStringLiteral("Get Current VKQ"));

    // Choosing an available value copies it into the manual value box.
    window->cmbOptionsLst->setCurrentIndex(1);
    emit window->cmbOptionsLst->activated(1);
    EXPECT_EQ(window->txtValue->text(), QStringLiteral("E"));

    // A section switches the window to section mode.
    window->tvVKQ->setCurrentItem(Item(QStringLiteral("media.sense")));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("media.sense."));
    EXPECT_FALSE(window->cmdSet->isEnabled());
    EXPECT_FALSE(window->cmdDo->isEnabled());
    EXPECT_EQ(window->cmdGet->text(), QStringLiteral("Refresh VKQ Section"));
    window->txtName->clear();
    EXPECT_FALSE(window->cmdGet->isEnabled());
    EXPECT_FALSE(window->cmdInsertInScript->isEnabled());
}

TEST_F(frmVKQTest, ASilentPrinterLeavesOneMessageAndARedBar)
{
    Open();
    ASSERT_EQ(window->tvVKQ->topLevelItemCount(), 1);
    EXPECT_EQ(window->tvVKQ->topLevelItem(0)->text(0),
              QStringLiteral("The printer did not respond when an allcv request was issued."));
    EXPECT_EQ(window->stBar->palette().color(QPalette::Window), QColor(255, 94, 94));
    // All nine controls come back after a Refresh List, whatever the name box holds.
    EXPECT_TRUE(window->cmdSet->isEnabled() && window->cmdDo->isEnabled() && window->FraVKQValues->isEnabled());
}

TEST_F(frmVKQTest, ClosingWhileTheListIsReadCancelsTheReadAndKeepsTheWindow)
{
    printer.Answer(R"(! U1 getvar "allcv")", VkqPrinter::Reply{RecordedAllcv(), 8, 50});
    window = std::make_unique<frmVKQ>(*connection, Globals()->objXMLSettings, mdlGeneral::SettingsFilePath(),
                                      [] { return nullptr; });
    // The read runs inside the window's opening; the close is asked from a timer it serves.
    bool asked = false;
    bool closed = true;
    bool refreshEnabled = true;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (asked || window->cmdCloseWindow->text() != QStringLiteral("Cancel"))
            return;
        asked = true;
        refreshEnabled = window->cmdGetAll->isEnabled();
        closed = window->close();
    });
    closer.start(20);
    window->show();
    ASSERT_TRUE(WaitFor([&] { return asked && !window->Session().Busy(); }));
    EXPECT_FALSE(closed);
    EXPECT_FALSE(refreshEnabled);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->cmdCloseWindow->text(), QStringLiteral("Close Window"));
    EXPECT_EQ(window->tvVKQ->topLevelItem(0)->text(0), QStringLiteral("The operation was canceled by the user."));
    EXPECT_FALSE(connection->CancelPrint());
    window->cmdCloseWindow->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(frmVKQTest, ClosingDuringAGetWaitsForTheExchangeAndThenCloses)
{
    printer.Answer(R"(! U1 getvar "allcv")", RecordedAllcv());
    Open();
    window->txtName->setText(QStringLiteral("comm.baud"));
    QTimer::singleShot(200, window.get(), [this] { window->reject(); });
    window->cmdGet->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(frmVKQTest, InsertWritesTheChosenCommandIntoTheActiveScript)
{
    printer.Answer(R"(! U1 getvar "allcv")", RecordedAllcv());
    QPlainTextEdit script;
    Globals()->objSettings->InsertBreak = false;
    Open(&script);
    EXPECT_TRUE(window->cmdInsertInScript->isEnabled());
    window->txtName->setText(QStringLiteral("comm.baud"));
    window->txtValue->setText(QStringLiteral("19200"));
    for (int32_t choice : {1, 2, 3}) {
        menuChoice = choice;
        window->cmdInsertInScript->click();
    }
    EXPECT_EQ(script.toPlainText(), QStringLiteral("! U1 setvar \"comm.baud\" \"19200\"<CR><LF>\n"
                                                   "! U1 getvar \"comm.baud\"<CR><LF>\n"
                                                   "! U1 do \"comm.baud\"<CR><LF>\n"));
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0].items[0].caption, QStringLiteral("Insert Set Command"));

    // A section offers only Get, without its final ".", and the line break setting adds one more.
    script.clear();
    Globals()->objSettings->InsertBreak = true;
    window->txtName->setText(QStringLiteral("media."));
    menuChoice = 1;
    window->cmdInsertInScript->click();
    EXPECT_FALSE(menus.last().items[0].enabled);
    EXPECT_FALSE(menus.last().items[2].enabled);
    menuChoice = 2;
    window->cmdInsertInScript->click();
    EXPECT_EQ(script.toPlainText(), QStringLiteral("! U1 getvar \"media\"<CR><LF>\n\n"));

    // A value that would become notation is refused.
    script.clear();
    window->txtName->setText(QStringLiteral("comm.baud"));
    window->txtValue->setText(QStringLiteral("<ESC>"));
    window->mnuInsert_Click(VkqCommands::InsertSet);
    EXPECT_TRUE(script.toPlainText().isEmpty());
    EXPECT_EQ(window->stBar->palette().color(QPalette::Window), QColor(255, 94, 94));
}

TEST_F(frmVKQTest, WithoutAScriptTheInsertItemsDoNothing)
{
    Open();
    EXPECT_FALSE(window->cmdInsertInScript->isEnabled());
    window->txtName->setText(QStringLiteral("comm.baud"));
    window->mnuInsert_Click(VkqCommands::InsertGet);
    EXPECT_EQ(window->stBar->currentMessage(), QStringLiteral("Failed to retrieve values from the printer."));
}
