// The Tools menu items of the status windows follow the current printer.

#include "mainwindow/MainWindowFixture.h"

#include "printer/PrinterDependentMenus.h"
#include "printer/PrinterEvents.h"
#include "printer/clsPrinter.h"

#include <QAction>

namespace {

class StatusMenuTest : public MainWindowTest {};

} // namespace

TEST_F(StatusMenuTest, TheStatusItemsAppearOnlyForPrintersThatAnswer)
{
    frmMain* window = Start();
    auto* enquiry = window->findChild<QAction*>(QStringLiteral("mnuToolsStatusEnquiry"));
    auto* poll = window->findChild<QAction*>(QStringLiteral("mnuToolsPollStatus"));
    auto* parameters = window->findChild<QAction*>(QStringLiteral("mnuToolsFixedParameters"));
    ASSERT_TRUE(enquiry && poll && parameters);
    struct Case {
        int32_t flags;
        bool enquiry;
        bool poll;
    };
    for (const Case& c :
         {Case{0x28, true, true}, Case{0x20, true, false}, Case{0x08, false, true}, Case{0x10, false, false}}) {
        auto printer = std::make_shared<clsPrinter>();
        printer->setLegacyInterfaceFlags(c.flags);
        emit Globals()->objPrinterEvents->CurrentPrinterChanged(printer, BuildPrinterDependentMenus(*printer, false));
        EXPECT_EQ(enquiry->isVisible(), c.enquiry) << c.flags;
        EXPECT_EQ(poll->isVisible(), c.poll) << c.flags;
        EXPECT_FALSE(parameters->isVisible()) << "a profile without parameters has no parameter window";
    }
    for (const int32_t flags : {0x10, 0x00}) {
        auto printer = std::make_shared<clsPrinter>();
        printer->setLegacyInterfaceFlags(flags);
        printer->setCanSetParameters(true);
        emit Globals()->objPrinterEvents->CurrentPrinterChanged(printer, BuildPrinterDependentMenus(*printer, false));
        EXPECT_EQ(parameters->isVisible(), flags == 0x10) << "only the fixed-table flag opens the fixed-table window";
    }
    Close(window);
}
