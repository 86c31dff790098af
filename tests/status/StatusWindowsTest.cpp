// The status enquiry and poll status windows on the offscreen platform against
// a network printer on loopback with canned replies.

#include "status/frmCustomQuery.h"
#include "status/frmNewStatusEnquiry.h"
#include "status/frmPollStatus.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "platform/InputBox.h"
#include "printer/clsPrinter.h"
#include "support/ConnectionFixture.h"
#include "support/EnquiryPrinter.h"
#include "support/SettingsBranch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using qvtest::EnquiryPrinter;

namespace {

std::shared_ptr<clsPrinter> Family(int32_t family, int32_t flags = 0)
{
    auto printer = std::make_shared<clsPrinter>();
    printer->setLegacyInterfaceEnum(family);
    printer->setLegacyInterfaceFlags(flags);
    return printer;
}

const QByteArray kStatus("\x1b\x05\x01", 3);

} // namespace

class StatusWindowsTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        branch.Bind(*settings);
        Globals()->objSettings = settings;
    }
    void TearDown() override
    {
        platform::SetInputBoxHandler(nullptr);
        ConnectionFixture::TearDown();
    }
    qvtest::SettingsBranch branch{"generalsettings"};
    std::shared_ptr<clsSettings> settings = std::make_shared<clsSettings>();
};

TEST_F(StatusWindowsTest, TheEnquiryWindowSendsTheFirstEntryAtOnceAndShowsTheReply)
{
    EnquiryPrinter printer({{kStatus, QByteArray("\x00\x10", 2)}});
    UsePort(printer.Port(), true);
    frmNewStatusEnquiry window(*connection, Family(2));
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.stbarStatusBar->text() == QStringLiteral("Operation Complete."); }));
    EXPECT_EQ(printer.Received(), kStatus);
    EXPECT_EQ(window.txtBytes->text(), QStringLiteral("2"));
    EXPECT_EQ(window.cmbQueryName->itemText(2), QStringLiteral("<ESC><ENQ><4>: Font Enquiry"));
    EXPECT_FALSE(window.txtStatus->toPlainText().isEmpty());
    window.mnuDisplay[1]->trigger();
    EXPECT_EQ(window.txtStatus->toPlainText().remove(QLatin1Char(' ')).toUpper(), QStringLiteral("0010"));
}

TEST_F(StatusWindowsTest, APlaceholderValueIsAskedForAndSentAsOneByte)
{
    const QByteArray sensor("\x1b\x05\x05\x03", 4);
    EnquiryPrinter printer({{kStatus, QByteArray("\x01", 1)}, {sensor, QByteArray("\x07", 1)}});
    UsePort(printer.Port(), true);
    QStringList prompts;
    platform::SetInputBoxHandler([&](const platform::InputBoxRequest& request) {
        prompts << request.prompt;
        return prompts.size() == 1 ? QStringLiteral("3") : QString();
    });
    frmNewStatusEnquiry window(*connection, Family(11));
    window.show();
    ASSERT_TRUE(WaitFor([&] { return printer.Received() == kStatus; }));
    EXPECT_EQ(window.txtDelay->text(), QStringLiteral("0"));
    window.cmbQueryName->setCurrentIndex(1);
    QTest::mouseClick(window.cmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return printer.Received() == kStatus + sensor; }));
    EXPECT_EQ(window.cmbQueryName->currentText(), QStringLiteral("<ESC><ENQ><5><3>: Sensor Enquiry"));
    window.cmbQueryName->setCurrentIndex(1);
    QTest::mouseClick(window.cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(prompts.size(), 2);
    EXPECT_EQ(window.cmbQueryName->count(), 7) << "an empty answer adds nothing";
    EXPECT_EQ(printer.Received(), kStatus + sensor);
}

TEST_F(StatusWindowsTest, ACustomEnquirySendsExactlyWhatWasTyped)
{
    const QByteArray typed("\x1b\x05:", 3);
    EnquiryPrinter printer({{typed, QByteArray("ok")}});
    UsePort(printer.Port(), true);
    frmNewStatusEnquiry window(*connection, Family(4));
    QTimer::singleShot(100, [&] {
        auto* dialog = window.findChild<frmCustomQuery*>();
        ASSERT_NE(dialog, nullptr);
        dialog->txtQuery->setText(QStringLiteral("<ESC><ENQ>:"));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.txtBytes->text() == QStringLiteral("2"); }));
    EXPECT_EQ(printer.Received(), typed);
    EXPECT_EQ(window.cmbQueryName->currentText(), QStringLiteral("<ESC><ENQ><58>: Custom Query"));
}

TEST_F(StatusWindowsTest, ContinuousModeStopsWhenTheWindowCloses)
{
    EnquiryPrinter printer({{kStatus, QByteArray("\x01", 1)}});
    UsePort(printer.Port(), true);
    frmNewStatusEnquiry window(*connection, Family(5));
    window.show();
    ASSERT_TRUE(WaitFor([&] { return printer.Received().size() == 3; }));
    window.txtDelay->setText(QStringLiteral("100"));
    QTest::mouseClick(window.chkCont, Qt::LeftButton);
    EXPECT_EQ(window.txtDelay->text(), QStringLiteral("150"));
    ASSERT_TRUE(WaitFor([&] { return printer.Received().size() >= 9; }));
    QTest::mouseClick(window.cmdClose, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !window.isVisible(); }));
    EXPECT_FALSE(window.tmrContinous->isActive());
    const qsizetype sent = printer.Received().size();
    QTest::qWait(600);
    EXPECT_EQ(printer.Received().size(), sent);
}

TEST_F(StatusWindowsTest, ASilentPrinterShowsNoDataInRed)
{
    EnquiryPrinter printer({});
    UsePort(printer.Port(), true);
    frmNewStatusEnquiry window(*connection, Family(9));
    window.show();
    ASSERT_TRUE(WaitFor(
        [&] { return window.stbarStatusBar->text() == QStringLiteral("No data was returned by the printer."); }, 8000));
    EXPECT_EQ(window.txtStatus->toPlainText(), QStringLiteral("No Data was returned by the printer."));
    EXPECT_EQ(window.txtStatus->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(window.txtBytes->text(), QStringLiteral("0"));
    EXPECT_EQ(window.txtBytes->palette().color(QPalette::Base), QColor(Qt::red));
}

TEST_F(StatusWindowsTest, PollStatusShowsTheBitsAndKeepsThemWithoutAReply)
{
    const QByteArray report("\x1b\x05\x06", 3);
    EnquiryPrinter printer({{report, QByteArray("\x80\x01", 2)}});
    UsePort(printer.Port(), true);
    frmPollStatus window(*connection, Family(9), QStringLiteral("K4700"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Poll Printer Status - K4700"));
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.chkStatus[7]->isChecked(); }));
    for (int box = 0; box < 16; ++box)
        EXPECT_EQ(window.chkStatus[box]->isChecked(), box == 7 || box == 8) << box;
    EXPECT_EQ(window.chkStatus[7]->text(), QStringLiteral("Status code available"));
    EXPECT_TRUE(window.cmdPoll->isEnabled());
}

TEST_F(StatusWindowsTest, AFamilyWithoutAGroupShowsNoBoxesAndSendsNothing)
{
    EnquiryPrinter printer({});
    UsePort(printer.Port(), true);
    frmPollStatus window(*connection, Family(10), QString());
    window.show();
    QTest::mouseClick(window.cmdPoll, Qt::LeftButton);
    EXPECT_FALSE(window.Frame1->isVisible());
    EXPECT_TRUE(window.cmdPoll->isEnabled());
    EXPECT_TRUE(printer.Received().isEmpty());
}

TEST_F(StatusWindowsTest, TheReplyIsExportedAsItsBytesAndTheFolderIsKept)
{
    EnquiryPrinter printer({{kStatus, QByteArray("\x15\x03", 2)}});
    UsePort(printer.Port(), true);
    frmNewStatusEnquiry window(*connection, Family(2));
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.txtBytes->text() == QStringLiteral("2"); }));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reply.bin"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("a longer file that was there before");
    old.close();
    files.Choose(path);
    window.mnuFile[0]->trigger();
    QFile exported(path);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), QByteArray("\x15\x03", 2));
    EXPECT_EQ(branch.TextInFile(QStringLiteral("LastSaveENQ")), path);

    files.Choose(folder.filePath(QStringLiteral("missing/reply.txt")));
    window.mnuFile[1]->trigger();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().text.startsWith(QStringLiteral("There was an error writing to file. The error was: ")));
}

TEST_F(StatusWindowsTest, ClosingDuringAnExchangeCancelsItAndClosesAfterIt)
{
    EnquiryPrinter printer({});
    UsePort(printer.Port(), true);
    frmNewStatusEnquiry window(*connection, Family(2));
    bool closedDuringExchange = false;
    QTimer::singleShot(300, [&] {
        window.close();
        closedDuringExchange = window.isVisible();
    });
    QElapsedTimer clock;
    clock.start();
    window.show();
    ASSERT_TRUE(WaitFor([&] { return !window.isVisible(); }, 8000));
    EXPECT_TRUE(closedDuringExchange) << "the window stays until its exchange has returned";
    EXPECT_FALSE(connection->CancelPrint());
    EXPECT_LT(clock.elapsed(), 8000);
}
