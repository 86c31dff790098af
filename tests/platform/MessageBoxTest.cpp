#include "platform/MessageBox.h"

#include <gtest/gtest.h>

// With nobody to answer, every question takes the answer that stops or refuses,
// never the one that carries on past the trouble.
TEST(MessageBoxTest, WithoutAHandlerTheCautiousAnswerIsTaken)
{
    const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler({});
    const struct {
        platform::MsgButtons buttons;
        int answer;
    } cases[] = {
        {platform::MsgButtons::OK, platform::vbOK},
        {platform::MsgButtons::OKCancel, platform::vbCancel},
        {platform::MsgButtons::AbortRetryIgnore, platform::vbAbort},
        {platform::MsgButtons::YesNoCancel, platform::vbCancel},
        {platform::MsgButtons::YesNo, platform::vbNo},
        {platform::MsgButtons::RetryCancel, platform::vbCancel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::MsgBox(QStringLiteral("The printer is offline."), c.buttons), c.answer) << int(c.buttons);
    platform::SetMessageBoxHandler(previous);
}
