// The parameter window's buttons against a printer on the far end of a
// pseudo-terminal, on the offscreen platform.

#include "status/frmNewParameters.h"

#include "PtyParameterPrinter.h"
#include "printer/clsPrinter.h"
#include "support/ConnectionFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using qvtest::Bytes;
using qvtest::PtyParameterPrinter;

namespace {

// A printer in dump mode whose parameter 1 carries the baud rate.
const QString kDumpProfile =
    QStringList{QStringLiteral("[NAME]"),       QStringLiteral("Model D"),         QStringLiteral("[PARAMETERS START]"),
                QStringLiteral("PARAMETER: 1"), QStringLiteral("NAME: Baud rate"), QStringLiteral("SYSTEMCHANGE: 0"),
                QStringLiteral("PARAMETER: 2"), QStringLiteral("NAME: Density"),   QStringLiteral("PARAMETER: 3"),
                QStringLiteral("NAME: Cutter"), QStringLiteral("[PARAMETERS END]")}
        .join(QStringLiteral("\r\n"));

} // namespace

class NewParametersExchangeTest : public ConnectionFixture {
protected:
    std::unique_ptr<frmNewParameters> Open(PtyParameterPrinter& printer)
    {
        connection->CommSettings->Handshaking = QStringLiteral("None");
        connection->CommSettings->SerialReadTimeoutBase = 100;
        UsePort(printer.SlavePath(), true);
        auto profile = std::make_shared<clsPrinter>();
        profile->setParameterSet(kDumpProfile);
        auto window = std::make_unique<frmNewParameters>(
            *connection, profile, [] { return nullptr; }, 0);
        window->show();
        return window;
    }
};

TEST_F(NewParametersExchangeTest, TheWindowReadsTheValuesWhenItOpensAndReportsEachButton)
{
    PtyParameterPrinter printer({{Bytes({0x1b, 0x05, 0x50, 0}), Bytes({0, 3, 96, 5, 7})},
                                 {Bytes({0x1b, 0x05, 0x50, 2}), Bytes({8})},
                                 {Bytes({0x1b, 0x05, 0x50, 1}), Bytes({19})}});
    ASSERT_FALSE(printer.SlavePath().isEmpty()) << "no pseudo-terminal";
    auto window = Open(printer);
    ASSERT_TRUE(WaitFor([&] { return window->StatusText() != QStringLiteral("Ready."); }));
    EXPECT_EQ(window->StatusText(), QStringLiteral("Values shown are current printer values."));
    EXPECT_EQ(window->lblresultingvalue->text(), QStringLiteral("96"));
    EXPECT_EQ(window->Values()[3], 7);

    window->lstParameterList->setCurrentRow(1);
    window->Values()[2] = 9;
    QTest::mouseClick(window->cmdUploadOne, Qt::LeftButton);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Parameter 2 set but the value verified as wrong."));
    EXPECT_EQ(window->Values()[2], 9) << "the working value stays for another try";

    window->lstParameterList->setCurrentRow(0);
    window->Values()[1] = 19;
    QTest::mouseClick(window->cmdUploadOne, Qt::LeftButton);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Parameter 1 set and verified."));
    QTest::mouseClick(window->cmdStoreValues, Qt::LeftButton);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().text, QStringLiteral("Please wait for the presenter motor to spin, then click OK."));
    EXPECT_EQ(connection->CommSettings->BaudRate(), 19200) << "the program follows the printer's new baud rate";

    QTest::mouseClick(window->cmdRetrieveAll, Qt::LeftButton);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Values retrieved successfully."));
    EXPECT_EQ(window->Values()[1], 96);
    EXPECT_EQ(window->lblresultingvalue->text(), QStringLiteral("96"));
}
