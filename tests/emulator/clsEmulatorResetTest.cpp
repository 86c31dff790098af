#include "EmuFlashFixture.h"

namespace {

using ResetAndTestPages = EmuFlashFixture;

TEST_F(ResetAndTestPages, AFullResetRestartsThePrinterButKeepsTheOwnersSettings)
{
    emulator->SetActiveReplyReporting(true);
    emulator->SetMaxRAM(40000);
    emulator->SetSendProgress(false);
    Feed("\x1B&P\x0D\x28\x1B"
         "B\x01waiting text\x1B\x05\x01");
    Feed("\x1B?never printed\n");
    EXPECT_TRUE(recorder->items.isEmpty());
    EXPECT_EQ(emulator->Parameter(13), 0) << "the parameters are the stored ones again";
    EXPECT_EQ(emulator->DataLengthInQueue(), 0);
    EXPECT_TRUE(emulator->ActiveReplyReporting());
    EXPECT_EQ(emulator->MaxRAM(), 40000);
    emulator->SetSendProgress(true);
    Feed("\x1E");
    ASSERT_EQ(recorder->printouts.size(), 1);
    // The bytes after the reset in its delivery are gone with the queue.
    EXPECT_EQ(recorder->printouts[0].buffer, "\x1E");
    EXPECT_EQ(recorder->printouts[0].image.count('\0'), recorder->printouts[0].image.size());
}

TEST_F(ResetAndTestPages, TestPagesPrintWhetherProgressIsOnOrOff)
{
    emulator->SetSendProgress(false);
    Feed("\x1BP\xF7");
    EXPECT_EQ(recorder->printouts.size(), 1);
    emulator->SetSendProgress(true);
    const QList<EmuItem> items = Feed("\x1BP\x01");
    ASSERT_EQ(recorder->printouts.size(), 1);
    EXPECT_EQ(items.first(), EmuItem({"Print font test page.", "<ESC>P<1>", 1, 3, 0}));
    EXPECT_EQ(items.back().text, "Page ejected: 50mm (0mm added by N47).");
    EXPECT_TRUE(recorder->Texts().contains("Internally driven paper cut operation."));
    // The page restores the tab stops it changed.
    EXPECT_EQ(emulator->Parameter(15), 4);
    EXPECT_EQ(emulator->Parameter(29), 60);
}

TEST_F(ResetAndTestPages, WithoutFontsATestPageIsOnlyTheNoticeAndACut)
{
    Feed("\x1B&C");
    ASSERT_EQ(emulator->Flash().FontCount, 0);
    const QList<std::pair<QByteArray, QString>> pages = {
        {QByteArray("\x1BP\x00", 3), "The self-test page was not printed because there are no fonts loaded."},
        {"\x1BP\x01", "The font test page was not printed because there are no fonts loaded."},
        {"\x1BP\xF7", "The emulation information page was not printed because there are no fonts loaded."},
    };
    for (const auto& [input, refusal] : pages) {
        const QList<EmuItem> items = Feed(input);
        ASSERT_GE(items.size(), 2);
        EXPECT_EQ(items[1], EmuItem({refusal, "(None)", -1, -1, -1, 0, 72, 184, 91}));
        ASSERT_EQ(recorder->printouts.size(), 1);
        EXPECT_EQ(recorder->printouts[0].lines, 600);
    }
}

TEST_F(ResetAndTestPages, LeavingFixedPageModePrintsTheFixedPage)
{
    const QList<EmuItem> items = Feed(QByteArray("\x1B&P\x24\x00", 5) + "On the fixed page\n" + "\x1B&P\x24\x01");
    EXPECT_TRUE(
        items.contains(EmuItem({"The allocated fixed page was printed.", "(Fixed)", -1, -1, 7, 0, 72, 640, 672})));
    // A form feed in fixed-page mode prints it too, and cuts per N34.
    Feed(QByteArray("\x1B&P\x24\x00", 5) + "Again\n\x0C");
    EXPECT_EQ(recorder->Texts().filter("The allocated fixed page was printed.").size(), 1);
    EXPECT_EQ(recorder->printouts.size(), 1);
}

} // namespace
