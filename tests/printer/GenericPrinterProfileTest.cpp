#include "printer/GenericPrinterProfile.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(GenericPrinterProfileTest, IdentityIsTheAllZeroGUIDAndTheGenericName)
{
    EXPECT_EQ(GenericPrinterProfile::PrinterGUID, QString(32, u'0'));
    EXPECT_EQ(GenericPrinterProfile::PrinterName, "Generic Communication Device");
}

TEST(GenericPrinterProfileTest, TwelveEditorCommandsInTheirOrder)
{
    const QStringList expected = {
        "Insert Comment\tEditor Commands\tInserts a script comment.\t<* comment>",
        "Loop Offset\tEditor Commands\tSets the loop offset\t<LOOPOFFSET>",
        "Pause\tEditor Commands\tPauses script execution for approximately the specified number of milliseconds.\t"
        "<PAUSE n>",
        "Poll Printer\tEditor Commands\tPolls the current port for data.\t<POLL>",
        "Prompt for power off\tEditor Commands\tPrompts the user to turn the power off, then back on.\t<POWER>",
        "Prompt User\tEditor Commands\tPrompts the user to press a button before continuing execution.\t"
        "<DEFAULTMSG>",
        "Purge Buffer\tEditor Commands\tPurges the Quorvel's data cache to the port.\t<PURGE>",
        "Send Greater Than Symbol\tEditor Commands\tSends a greater than symbol to the printer (>)\t<GT>",
        QStringLiteral("Send Hex Sequence\tEditor Commands\tSends a series of hex bytes to the printer\t<SEQ n1") +
            QChar(0x2026) + QStringLiteral("nx>"),
        "Send Less Than Symbol\tEditor Commands\tSends a less than symbol to the printer (<)\t<LT>",
        "Send Loop Value\tEditor Commands\tSends the current loop number to the printer\t<LOOPVALUE>",
        "Send String of Characters\tEditor Commands\tSends a string of characters to the printer\t"
        "<STRING count charctercode>",
    };
    EXPECT_EQ(GenericPrinterProfile::Commands(), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST(GenericPrinterProfileTest, EveryBaudRateAndNoPaperWidth)
{
    const QStringList rates = GenericPrinterProfile::AvailableCOMRates();
    ASSERT_EQ(rates.size(), 13);
    EXPECT_EQ(rates.first(), "110");
    EXPECT_EQ(rates[9], "115200");
    EXPECT_EQ(rates[12], "921600");
    EXPECT_EQ(GenericPrinterProfile::WidthOptionsInMM(), QStringList{QString()});
}

} // namespace
