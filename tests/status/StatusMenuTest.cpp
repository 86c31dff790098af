// The Tools menu items of the status windows follow the current printer.

#include "mainwindow/MainWindowFixture.h"

#include "printer/PrinterDependentMenus.h"
#include "printer/PrinterEvents.h"
#include "printer/clsPrinter.h"

#include "status/frmNewParameters.h"
#include "status/frmParameters.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

class StatusMenuTest : public MainWindowTest {};

} // namespace

TEST_F(StatusMenuTest, TheStatusItemsAppearOnlyForPrintersThatAnswer)
{
    frmMain* window = Start();
    auto* enquiry = window->findChild<QAction*>(QStringLiteral("mnuToolsStatusEnquiry"));
    auto* poll = window->findChild<QAction*>(QStringLiteral("mnuToolsPollStatus"));
    auto* parameters = window->findChild<QAction*>(QStringLiteral("mnuToolsParameters"));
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
        EXPECT_TRUE(parameters->isVisible()) << "either parameter window opens, as the flag chooses";
    }
    Close(window);
}

TEST_F(StatusMenuTest, TheSettingsItemOpensOneWindowAndTheXmlPrintersOfferTheirConfigurationPage)
{
    frmMain* window = Start();
    auto* parameters = window->findChild<QAction*>(QStringLiteral("mnuToolsParameters"));
    auto* vkq = window->findChild<QAction*>(QStringLiteral("mnuToolsVKQ"));
    auto* page = window->findChild<QAction*>(QStringLiteral("mnuToolsConfigurationPage"));
    ASSERT_TRUE(parameters && vkq && page);
    struct Case {
        int32_t flags;
        bool canSetParameters;
        int32_t family;
        bool parameters, vkq, page;
    };
    for (const Case& c : {Case{0x810, true, 11, false, true, true}, Case{0x010, true, 4, true, false, false},
                          Case{0x800, false, 11, false, false, true}, Case{0x000, true, 0, true, false, false}}) {
        auto printer = std::make_shared<clsPrinter>();
        printer->setLegacyInterfaceFlags(c.flags);
        printer->setLegacyInterfaceEnum(c.family);
        printer->setCanSetParameters(c.canSetParameters);
        emit Globals()->objPrinterEvents->CurrentPrinterChanged(printer, BuildPrinterDependentMenus(*printer, false));
        EXPECT_EQ(parameters->isVisible(), c.parameters) << c.flags;
        EXPECT_EQ(vkq->isVisible(), c.vkq) << c.flags;
        EXPECT_EQ(page->isVisible(), c.page) << c.family;
    }
    Close(window);
}

TEST_F(StatusMenuTest, TheSettingsItemOpensTheFixedTableOnlyWhenTheProfileAsksForIt)
{
    frmMain* window = Start();
    auto* parameters = window->findChild<QAction*>(QStringLiteral("mnuToolsParameters"));
    ASSERT_TRUE(parameters);
    for (const int32_t flags : {0x10, 0x00, 0x30}) {
        auto printer = std::make_shared<clsPrinter>();
        printer->setLegacyInterfaceFlags(flags);
        printer->setLegacyInterfaceEnum(4);
        printer->setParameterSet(QStringLiteral("[NAME]\r\nModel X\r\n[PARAMETERS START]\r\nPARAMETER: 1\r\n"
                                                "[PARAMETERS END]"));
        Globals()->objCurrentPrinter = printer;
        QString opened;
        QTimer::singleShot(0, [&opened] {
            QWidget* modal = QApplication::activeModalWidget();
            opened = qobject_cast<frmParameters*>(modal)      ? QStringLiteral("fixed")
                     : qobject_cast<frmNewParameters*>(modal) ? QStringLiteral("profile")
                                                              : QStringLiteral("none");
            if (modal)
                modal->close();
        });
        parameters->trigger();
        EXPECT_EQ(opened, (flags & 0x10) ? QStringLiteral("fixed") : QStringLiteral("profile")) << flags;
    }
    Close(window);
}
