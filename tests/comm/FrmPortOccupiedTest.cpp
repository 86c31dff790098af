// The port-occupied window as the answer of the occupied-port question: shown
// where someone may be watching, with the user's option taken, and never in a
// run that nobody watches.

#include "comm/FrmPortOccupied.h"
#include "comm/PortOccupiedQuestion.h"
#include "support/UnwatchedRun.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Choice = clsCommuncation::PortOccupiedChoice;

class FrmPortOccupiedTest : public ::testing::Test {
protected:
    void SetUp() override { FrmPortOccupied::Install(); }
    void TearDown() override { PortOccupiedQuestion::SetHandler({}); }

    // Answers the window when it shows: the option clicked, then OK.
    void AnswerWith(QRadioButton* FrmPortOccupied::*option)
    {
        QTimer::singleShot(0, [this, option] {
            auto* window = qobject_cast<FrmPortOccupied*>(QApplication::activeModalWidget());
            if (!window)
                return;
            shown.append(window->windowTitle() + u'|' + window->txtPrinterName->text() + u'|' +
                         window->txtPortName->text());
            qvtest::ClickOn(*(window->*option));
            qvtest::ClickOn(*window->BtnOK);
        });
    }

    QStringList shown;
};

} // namespace

TEST_F(FrmPortOccupiedTest, TheWindowAnswersWhereSomeoneMayBeWatching)
{
    const PortOccupiedQuestion::Request request{QStringLiteral("/dev/ttyS0"), QStringLiteral("Receipts")};
    AnswerWith(&FrmPortOccupied::OptUseDriver);
    EXPECT_EQ(PortOccupiedQuestion::Ask(request), Choice::UseDriver);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Port Settings Require Attention|Receipts|/dev/ttyS0")});

    AnswerWith(&FrmPortOccupied::OptRoute);
    EXPECT_EQ(PortOccupiedQuestion::Ask(request), Choice::Route);
    EXPECT_EQ(shown.size(), 2);

    const qvtest::UnwatchedRun unwatched;
    AnswerWith(&FrmPortOccupied::OptUseDriver);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortOccupiedQuestion::Ask(request), Choice::CancelPort);
    (void)testing::internal::GetCapturedStderr();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 2) << "no window shows";
}
