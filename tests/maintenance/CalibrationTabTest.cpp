// The media calibration tab on the offscreen platform against a kiosk printer
// on a pseudo-terminal: Collect Data fills the list, the calibration fills the
// after column and draws its image, and the switches reach the printer.

#include "CalibrationReplies.h"
#include "KioskCalibrationPrinter.h"

#include "app/Startup.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "maintenance/utilities/ScanGraph.h"
#include "maintenance/utilities/frmUtilities.h"
#include "printer/clsPrinter.h"
#include "support/ConnectionFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace calibrationtest;

class CalibrationTabTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        auto settings = std::make_shared<clsSettings>();
        Startup::BindSettings(*settings, QStringLiteral("/Quorvel/generalsettings"));
        Globals()->objSettings = settings;
        if (printer.SlavePath().isEmpty())
            GTEST_SKIP() << "no pseudo-terminal can be opened here";
        UsePort(printer.SlavePath(), true);
        connection->CommSettings->Handshaking = QStringLiteral("None");
        connection->CommSettings->PollEnabled = false;
        // Port cleanups wait this long for leftovers the printer never sends.
        connection->CommSettings->SerialReadTimeoutBase = 50;
        auto profile = std::make_shared<clsPrinter>();
        profile->setLegacyInterfaceFlags(0x100);
        profile->setLegacyInterfaceEnum(4);
        window = std::make_unique<frmUtilities>(*connection, profile);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        ConnectionFixture::TearDown();
    }
    QStringList Row(int row) const
    {
        const QTreeWidgetItem* item = window->lstParameters->topLevelItem(row);
        return {item->text(0), item->text(1), item->text(2), item->text(3)};
    }

    KioskCalibrationPrinter printer;
    std::unique_ptr<frmUtilities> window;
};

TEST_F(CalibrationTabTest, CollectDataFillsTheListAndTheCalibrationShowsWhatChangedAndItsImage)
{
    printer.Answer("\x1b\x05\xfc", {TagReply("tagMODEL:MRX 4830;tagFWVERSION:3.54;tagVERSION:354;")});
    printer.Answer(QByteArray("\x1b\x05\x50\x00", 4),
                   {ParameterReply(63, {{35, 0}, {36, 2}, {51, 40}, {58, 0}}),
                    ParameterReply(63, {{35, 0}, {36, 2}, {51, 44}, {58, 0}, {62, 5}})});
    window->cmdCOllect->click();
    EXPECT_EQ(window->txtPrinterType->text(), QStringLiteral("MRX 4830 (3.54)"));
    ASSERT_EQ(window->lstParameters->topLevelItemCount(), 12);
    EXPECT_EQ(Row(0), QStringList({"35", "BM Mode", "0", ""}));
    EXPECT_EQ(Row(6), QStringList({"51", "Blackmark Level", "40", ""}));
    EXPECT_EQ(Row(11), QStringList({"63", "Force BM Mode", "1", ""}));
    EXPECT_TRUE(window->optOption[0]->isChecked()) << "document mode 2 is black mark";
    EXPECT_TRUE(window->cmdBegin->isEnabled());

    printer.Answer("\x1b\x05\x06", {QByteArray("\x10\x01", 2)});
    printer.Answer("\x1b\x05\xfb", {SensorReply(300)});
    printer.Answer("\x1b\x05\x01", {QByteArray("\x06", 1)});
    window->cmdBegin->click();
    EXPECT_EQ(Row(6), QStringList({"51", "Blackmark Level", "40", "44"}));
    EXPECT_EQ(Row(10), QStringList({"62", "Sensor Mask", "1", "5"}));
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(window->lstParameters->topLevelItem(row)->font(3).bold(), row == 6 || row == 10) << row;
    EXPECT_EQ(window->Graph->Picture().ScanEndX(), 296);
    EXPECT_EQ(window->txtWB->text(), QStringLiteral("200"));
    EXPECT_EQ(window->txtTray->text(), QStringLiteral("30"));
    EXPECT_TRUE(window->cmdWriteToFlash->isEnabled());
    EXPECT_TRUE(window->cmdCOllect->isEnabled()) << "the tab is usable again after the run";

    const QByteArray before = printer.Received();
    window->optOption[0]->click();
    ASSERT_TRUE(WaitFor([&] { return printer.Received().size() >= before.size() + 8; }));
    EXPECT_EQ(printer.Received().mid(before.size()), QByteArray("\x1b\x26\x50\x23\x01\x1b\x26\x04", 8))
        << "newer firmware keeps black mark in parameter 35";
}

TEST_F(CalibrationTabTest, NothingReachesThePrinterBeforeACollectionAndTheSwitchNeedsAKnownPrinterType)
{
    window->optOption[1]->click();
    window->cmdBegin->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.at(0).text.contains(QStringLiteral("Collect Data")));
    window->mnuEnablePrinterOP->trigger();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(1).text, QStringLiteral("Printer operation cannot be switched for this printer type."));

    Globals()->objSettings->PrinterTypeIndex = 9;
    window->mnuDisablePrinterOP->trigger();
    ASSERT_TRUE(WaitFor([&] { return printer.Received().size() >= 4; }));
    EXPECT_EQ(printer.Received(), QByteArray("\x1b\x10\x01\x00", 4));
}
