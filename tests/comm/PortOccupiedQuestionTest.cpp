// The occupied-port question passes the one question filter: a run that
// nobody may be watching never puts it to a person, and leaves the port to
// its printer.

#include "comm/PortOccupiedQuestion.h"
#include "support/UnwatchedRun.h"

#include <gtest/gtest.h>

namespace {

using Choice = clsCommuncation::PortOccupiedChoice;

class PortOccupiedQuestionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = PortOccupiedQuestion::SetHandler([this](const PortOccupiedQuestion::Request& request) {
            asked.append(request.printerName + QLatin1Char('@') + request.portText);
            return Choice::UseDriver;
        });
    }
    void TearDown() override { PortOccupiedQuestion::SetHandler(m_previous); }

    QStringList asked;

private:
    PortOccupiedQuestion::Handler m_previous;
};

} // namespace

TEST_F(PortOccupiedQuestionTest, OnlyARunThatSomeoneWatchesAsksIt)
{
    const PortOccupiedQuestion::Request request{QStringLiteral("/dev/ttyS0"), QStringLiteral("Receipts")};
    const char* const sentence = "Port Settings Require Attention: The printer Receipts of the print spooler is "
                                 "installed on the port /dev/ttyS0. Nobody was asked whether to print through its "
                                 "driver or to move it off the port, so the port was left to it and not opened.\n";

    EXPECT_EQ(PortOccupiedQuestion::Ask(request), Choice::UseDriver);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Receipts@/dev/ttyS0")});

    {
        const qvtest::UnwatchedRun unwatched;
        testing::internal::CaptureStderr();
        EXPECT_EQ(PortOccupiedQuestion::Ask(request), Choice::CancelPort);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), sentence);
        EXPECT_EQ(asked.size(), 1) << "the handler is not reached";
    }

    PortOccupiedQuestion::SetHandler({});
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortOccupiedQuestion::Ask(request), Choice::CancelPort) << "nobody to ask";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), sentence);
}
