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

// A box the program fills in gets the program's name for a title it lacks; a
// script's question, asked again from the request it made (in the program
// that shows it for a command-line run), keeps its title as given, empty or not.
TEST(MessageBoxTest, OnlyTheProgramsOwnBoxGetsATitleItLacks)
{
    QList<platform::MessageRequest> asked;
    const platform::MessageBoxHandler previous =
        platform::SetMessageBoxHandler([&asked](const platform::MessageRequest& request) {
            asked.append(request);
            return int(platform::vbOK);
        });
    platform::MessageRequest request;
    request.text = QStringLiteral("Go on?");
    for (const bool askedByScript : {false, true}) {
        request.askedByScript = askedByScript;
        (void)platform::MsgBox(request);
    }
    platform::SetMessageBoxHandler(previous);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].title, platform::ProgramTitle());
    EXPECT_EQ(asked[1].title, QString());
}
