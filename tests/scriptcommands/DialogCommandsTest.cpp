// The dialogue commands in real runs: what they ask through the program's
// dialog layer, and how the answers reach the script.

#include "core/PickFromList.h"
#include "platform/InputBox.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/QuestionFilter.h"
#include "script/clsScriptProcessor.h"
#include "script/commands/ScriptMenu.h"

#include "../script/SimpleRun.h"
#include "support/RecordingDisplay.h"

#include <gtest/gtest.h>

#include <functional>

using namespace script;

namespace {

class DialogCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            boxes.append(request);
            return boxAnswer;
        });
        platform::SetInputBoxHandler([this](const platform::InputBoxRequest& request) {
            inputs.append(request);
            return typed;
        });
        mdlGeneral::SetPickListHandler([this](const mdlGeneral::PickListRequest& request) {
            pickLists.append(request);
            return picked;
        });
        platform::SetPopupMenuHandler([this](const platform::PopupMenuRequest& request) {
            menus.append(request);
            return choose ? choose(request) : 0;
        });
    }
    void TearDown() override
    {
        platform::ShowOnlyScriptQuestions(false);
        platform::SetMessageBoxHandler({});
        platform::SetInputBoxHandler({});
        mdlGeneral::SetPickListHandler({});
        platform::SetPopupMenuHandler({});
    }

    ScriptRun Run(const char* script) { return RunSimple(processor, QString::fromLatin1(script)); }

    clsScriptProcessor processor;
    QList<platform::MessageRequest> boxes;
    int boxAnswer = platform::vbOK;
    QList<platform::InputBoxRequest> inputs;
    QString typed;
    QList<mdlGeneral::PickListRequest> pickLists;
    int32_t picked = 0;
    QList<platform::PopupMenuRequest> menus;
    std::function<int32_t(const platform::PopupMenuRequest&)> choose;
};

TEST_F(DialogCommandsTest, MessageBoxShowsItsStyleAndGivesTheButtonWhenNested)
{
    const struct {
        const char* script;
        int answer;
        QString title;
        platform::MsgButtons buttons;
        platform::MsgIcon icon;
        int32_t defaultButton;
        QByteArray output;
    } cases[] = {
        {"<SADD \"\" (MSGBOX \"Go on?\" 4)>", platform::vbYes, QStringLiteral("Quorvel Message Box"),
         platform::MsgButtons::YesNo, platform::MsgIcon::None, 0, "\x06"},
        {"<SADD \"\" (MSGBOX \"Go on?\" 4)>", platform::vbNo, QStringLiteral("Quorvel Message Box"),
         platform::MsgButtons::YesNo, platform::MsgIcon::None, 0, "\x07"},
        {"<MSGBOX \"Go on?\" 4 \"Check\">", platform::vbYes, QStringLiteral("Check"), platform::MsgButtons::YesNo,
         platform::MsgIcon::None, 0, ""},
        {"<MESSAGEBOX \"Go on?\" 0 \"\">", platform::vbOK, QString(), platform::MsgButtons::OK, platform::MsgIcon::None,
         0, ""},
        {"<MSGBOX \"Go on?\" 0x223>", platform::vbCancel, QStringLiteral("Quorvel Message Box"),
         platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question, 2, ""},
        {"<MSGBOX \"Go on?\" 0x131>", platform::vbOK, QStringLiteral("Quorvel Message Box"),
         platform::MsgButtons::OKCancel, platform::MsgIcon::Exclamation, 1, ""},
        {"<MSGBOX \"Go on?\" 0x309>", platform::vbOK, QStringLiteral("Quorvel Message Box"), platform::MsgButtons::OK,
         platform::MsgIcon::None, 0, ""},
    };
    for (const auto& c : cases) {
        boxes.clear();
        boxAnswer = c.answer;
        const ScriptRun run = Run(c.script);
        EXPECT_EQ(run.status, 0) << c.script;
        EXPECT_EQ(run.bytes, c.output) << c.script;
        ASSERT_EQ(boxes.size(), 1) << c.script;
        EXPECT_EQ(boxes[0].text, QStringLiteral("Go on?"));
        EXPECT_EQ(boxes[0].title, c.title) << c.script << " keeps even an empty title";
        EXPECT_EQ(boxes[0].buttons, c.buttons) << c.script;
        EXPECT_EQ(boxes[0].icon, c.icon) << c.script;
        EXPECT_EQ(boxes[0].defaultButton, c.defaultButton) << c.script;
    }
}

TEST_F(DialogCommandsTest, MessageBoxRefusesStylesOutOfRange)
{
    ExpectFault(processor, {"<MSGBOX \"x\" 0x80000000>", ErrAboveMaximum, 12, 10});
    ExpectFault(processor, {"<MSGBOX>", ErrNotEnoughParameters, 1, 6});
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(DialogCommandsTest, InputBoxSendsTheTypedText)
{
    typed = QStringLiteral("ABC");
    EXPECT_EQ(Run("<INPUTBOX>").bytes, "ABC");
    ASSERT_EQ(inputs.size(), 1);
    EXPECT_EQ(inputs[0].prompt,
              QStringLiteral("The script has requested data be entered. Please enter the data now and click OK."));
    EXPECT_EQ(inputs[0].title, QStringLiteral("Quorvel InputBox"));
    EXPECT_TRUE(inputs[0].defaultText.isEmpty());

    typed = QStringLiteral("\u00e9");
    EXPECT_EQ(Run("<SADD \"[\" (INPUTBOX \"Name?\" \"Ann\" \"\") \"]\">").bytes, "[\xe9]")
        << "the text goes back in the script's code page";
    EXPECT_EQ(inputs[1].prompt, QStringLiteral("Name?"));
    EXPECT_EQ(inputs[1].defaultText, QStringLiteral("Ann"));
    EXPECT_TRUE(inputs[1].title.isEmpty());

    typed.clear();
    const ScriptRun cancelled = Run("a<INPUTBOX \"\">b");
    EXPECT_EQ(cancelled.status, 0);
    EXPECT_EQ(cancelled.bytes, "ab") << "Cancel sends nothing";
    EXPECT_EQ(inputs[2].prompt.left(10), QStringLiteral("The script")) << "an empty prompt is the default one";
}

TEST_F(DialogCommandsTest, PickListCutsItsListAtTheSeparator)
{
    const struct {
        const char* script;
        int32_t picked;
        QStringList items; // empty: no question asked
        int32_t preselected;
        QByteArray output;
    } cases[] = {
        {"<PICKLIST \"p\" \"c\" \"\" \"A,B\">", 0, {}, 0, "A,B"},
        {"<PICKLIST \"p\" \"c\" \"\" (SADD \"A\" 0 \"B\" 0)>", 1, {"A", "B"}, 0, "B"},
        {"<PICKLIST \"p\" \"c\" \"\" (SADD \"A\" 0 0 \"B\")>", 1, {"A", "", "B"}, 1, ""},
        {"<PICKLIST \"p\" \"c\" \"X\" \"X,Y,X\" \",\">", 0, {"X", "Y", "X"}, 2, "X"},
        {"<PICKLIST \"p\" \"c\" \"Z\" \"X,Y,X\" \",\">", 1, {"X", "Y", "X"}, 0, "Y"},
        {"<PICKLIST \"p\" \"c\" \"\" \"A;\" \";\">", 0, {}, 0, "A"},
        {"<PICKLIST \"p\" \"c\" \"\" \"A, B,C\" \",\\s*\">", -1, {"A", "B", "C"}, 0, ""},
    };
    for (const auto& c : cases) {
        pickLists.clear();
        picked = c.picked;
        const ScriptRun run = Run(c.script);
        EXPECT_EQ(run.status, 0) << c.script;
        EXPECT_EQ(run.bytes, c.output) << c.script;
        ASSERT_EQ(pickLists.size(), c.items.isEmpty() ? 0 : 1) << c.script;
        if (c.items.isEmpty())
            continue;
        EXPECT_EQ(pickLists[0].Items, c.items) << c.script;
        EXPECT_EQ(pickLists[0].PreselectedIndex, c.preselected) << c.script;
        EXPECT_EQ(pickLists[0].Prompt, QStringLiteral("p"));
        EXPECT_EQ(pickLists[0].Caption, QStringLiteral("c"));
        EXPECT_TRUE(pickLists[0].ShowCancel);
        EXPECT_FALSE(pickLists[0].ShowCancelAll);
    }
    ExpectFault(processor, {"<PICKLIST \"p\" \"c\" \"\" \"A\" \"(\">", ErrInvalidRegularExpression, 26, 1});
}

// A run nobody may be watching shows only the questions a script asks in its
// own words: each of these commands' questions passes that filter.
TEST_F(DialogCommandsTest, TheScriptsOwnQuestionsPassTheFilterOfARunNobodyWatches)
{
    platform::ShowOnlyScriptQuestions(true);
    for (const char* script :
         {"<MSGBOX \"Go on?\">", "<USERMESSAGE \"Go on?\">", "<DEFAULTMSG>", "<PRESENTER>", "<POWER>"}) {
        boxes.clear();
        EXPECT_EQ(Run(script).status, 0) << script;
        EXPECT_EQ(boxes.size(), 1) << script;
    }
    picked = 1;
    EXPECT_EQ(Run("<PICKLIST \"p\" \"c\" \"\" \"A,B\" \",\">").bytes, "B");
    EXPECT_EQ(pickLists.size(), 1);

    // The program's own question takes its cautious answer without being shown.
    boxes.clear();
    EXPECT_EQ(platform::MsgBox(QStringLiteral("Save the changes?"), platform::MsgButtons::YesNoCancel),
              platform::vbCancel);
    EXPECT_TRUE(boxes.isEmpty());
    mdlGeneral::PickListRequest width;
    width.Items = QStringList{QStringLiteral("58"), QStringLiteral("80")};
    EXPECT_EQ(mdlGeneral::PickFromList(width), -1);
    EXPECT_EQ(pickLists.size(), 1);
}

TEST_F(DialogCommandsTest, FixedPromptsSendFirstAndCancelTheRun)
{
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    QStringList events;
    QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                     [&](const QByteArray& block, bool&) { events.append(QString::fromLatin1(block)); });
    platform::SetMessageBoxHandler([&](const platform::MessageRequest& request) {
        boxes.append(request);
        events.append(QStringLiteral("asked"));
        return boxAnswer;
    });
    const struct {
        const char* script;
        QString message;
    } cases[] = {
        {"AB<DEFAULTMSG>CD",
         QStringLiteral("To continue script execution, click OK. To cancel execution, click Cancel.")},
        {"AB<PRESENTER>CD", QStringLiteral("Please wait for the presenter motor to spin, then click OK to continue.")},
        {"AB<POWER>CD", QStringLiteral("Please turn the printer off, then back on, then click OK.")},
    };
    for (const auto& c : cases) {
        events.clear();
        boxes.clear();
        boxAnswer = platform::vbOK;
        EXPECT_EQ(processor.ElementsIn(QString::fromLatin1(c.script), nullptr, clsScriptProcessor::RunOrdinary, 1, 64),
                  0);
        EXPECT_EQ(events, QStringList({"AB", "asked", "CD"})) << c.script;
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Quorvel"));
        EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::OKCancel);
        EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Exclamation);

        events.clear();
        boxAnswer = platform::vbCancel;
        EXPECT_EQ(processor.ElementsIn(QString::fromLatin1(c.script), nullptr, clsScriptProcessor::RunOrdinary, 1, 64),
                  ErrCanceled);
        EXPECT_EQ(events, QStringList({"AB", "asked"})) << c.script << ": nothing after a cancel";
    }
}

TEST_F(DialogCommandsTest, UserMessageShowsItsTextAsWritten)
{
    EXPECT_EQ(Run("<USERMESSAGE \"a<CR>@b\">").status, 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("a<CR>@b"));
    EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::OK);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Quorvel"));

    ExpectFault(processor, {"<DECLARE @v><USERMESSAGE @v>", ErrWrongParameterType, 26, 1});
    ExpectFault(processor, {"<USERMESSAGE 5>", ErrWrongParameterType, 13, 1});
    ExpectFault(processor, {"<SADD \"\" (USERMESSAGE \"a\")>", ErrNotExpressionComponent, 9, 17});
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(DialogCommandsTest, StatusUpdateWritesTheProgressWindowsSecondLine)
{
    RecordingDisplay display;
    processor.setProgressWindow(&display);
    EXPECT_EQ(Run("<STATUSUPDATE (SADD \"Step \" \"2\")>").status, 0);
    EXPECT_EQ(display.counters, QStringList({"Step 2"}));

    bool cancel = false;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool& Cancel) { Cancel = cancel; });
    cancel = true;
    EXPECT_EQ(Run("<STATUSUPDATE \"x\">").status, ErrCanceled) << "the host may stop the run while it looks in";
    processor.setProgressWindow(nullptr);
}

TEST_F(DialogCommandsTest, MenuRunsTheChosenItemsScript)
{
    choose = [](const platform::PopupMenuRequest& request) {
        for (qsizetype at = 0; at < request.items.size(); ++at)
            if (request.items[at].caption == QStringLiteral("Second"))
                return int32_t(at + 1);
        return 0;
    };
    const ScriptRun run = Run("<MENU ADD \"First\" \"one\">"
                              "<MENU ADD \"Second\" \"two\" \"\" '<RETURN (SADD @.MenuKey \"/\" @.MenuCaption)>'>"
                              "<SADD \"[\" (MENU SHOW) \"]\">");
    EXPECT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes, "[two/Second]");

    choose = [](const platform::PopupMenuRequest&) { return 1; };
    EXPECT_EQ(Run("<MENU ADD \"Only\" \"k\" \"\" \"x<DECLARE @n>\"><SADD \"\" (MENU SHOW)>").bytes, "xk")
        << "without a RETURN the value is the key; the script's output goes out";
    EXPECT_EQ(Run("<MENU ADD \"Only\"><MENU ADD \"Also\"><LEN (MENU SHOW)>").bytes, "\x20")
        << "an item added without a key gives its GUID";
    EXPECT_EQ(Run("<MENU ADD \"Only\" \"k\"><MENU SHOW>").bytes, "") << "standing alone SHOW gives nothing";
    EXPECT_EQ(Run("<MENU SHOW>x").bytes, "x") << "an empty menu is not shown";

    choose = nullptr;
    EXPECT_EQ(Run("<MENU ADD \"Only\" \"k\" \"\" \"never\"><SADD \"[\" (MENU SHOW) \"]\">").bytes, "[]")
        << "a dismissed menu gives nothing and runs nothing";

    choose = [](const platform::PopupMenuRequest&) { return 1; };
    ExpectFault(processor, {"<MENU ADD \"a\" \"k\" \"\" \"<NOSUCH>\"><MENU SHOW>", ErrUnrecognizedCommand, 32, 10});
}

TEST_F(DialogCommandsTest, MenuItemsCarryTheirPlaceFlagsAndIcons)
{
    choose = [](const platform::PopupMenuRequest&) { return 0; };
    const ScriptRun run = Run("<MENU ADD \"File\" \"f\"><MENU ADD \"Open\" \"o\" \"f\"><MENU ADD \"Quit\" \"q\">"
                              "<MENU CHECKED \"q\" 7><MENU ENABLE \"o\" 0><MENU DEFAULT \"q\" 1><MENU VISIBLE \"f\" 0>"
                              "<MENU ICON \"o\" \"not a picture\"><MENU STYLE 3>"
                              "<SADD (MENU CHECKED \"q\") (MENU CHECKED \"o\") (MENU VALIDKEY \"q\")>"
                              "<MENU VALIDKEY \"nothing\"><MENU SHOW>");
    EXPECT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes, QByteArray("\xff\x00\x03\x00", 4));
    ASSERT_EQ(menus.size(), 1);
    const QList<platform::PopupMenuItem>& items = menus[0].items;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1].parent, 1);
    EXPECT_EQ(items[2].parent, 0);
    EXPECT_FALSE(items[0].visible);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_EQ(items[1].picture, "not a picture") << "the menu window decides whether it is a picture";
    EXPECT_TRUE(items[2].checked);
    EXPECT_TRUE(items[2].isDefault);
}

TEST_F(DialogCommandsTest, MenuCountsAndKeysItsItems)
{
    const OutputCase cases[] = {
        {"<MENU ADD \"a\" \"1\"><MENU ADD \"b\" \"2\"><MENU ADD \"c\" \"3\"><MENU REMOVE \"2\"><MENU COUNT>", "\x02"},
        {"<MENU ADD \"a\" \"1\"><MENU CLEAR><MENU COUNT>", "\x00"},
        {"<MENU ADD \"a\" \"1\"><MENU add \"b\" \"2\"><MENU VALIDKEY \"2\">", "\x02"},
        {"<MENU ADD \"a\" \"1\"><MENU NOSUCH><MENU COUNT>", "\x01"},
    };
    for (const OutputCase& c : cases) {
        const ScriptRun run = Run(c.script);
        EXPECT_EQ(run.status, 0) << c.script;
        EXPECT_EQ(run.bytes, QByteArray(c.output, 1)) << c.script;
    }
    ExpectFault(processor, {"<MENU ADD \"a\" \"k\"><MENU ADD \"b\" \"k\">", ErrInvalidKey, 33, 1});
    ExpectFault(processor, {"<MENU CHECKED \"k\">", ErrInvalidKey, 15, 1});
    ExpectFault(processor, {"<MENU \"ADD\">", ErrWrongParameterType, 7, 3});
    ExpectFault(processor, {"<MENU ADD>", ErrNotEnoughParameters, 1, 4});
}

TEST_F(DialogCommandsTest, EveryPassStartsWithAnEmptyMenu)
{
    int32_t length = 0;
    int32_t loops = 2;
    int32_t status = 0;
    const QByteArray bytes = processor.SimpleIn(QStringLiteral("<MENU COUNT><MENU ADD \"a\" \"k\"><MENU STYLE 2>"),
                                                nullptr, status, length, loops, 0);
    EXPECT_EQ(status, 0) << "the key is free again in the next pass";
    EXPECT_EQ(bytes, QByteArray(2, '\0'));
    ScriptMenu& menu = static_cast<clsScriptCommandServices&>(processor).WorkingMenu();
    EXPECT_FALSE(menu.StyleA());
    EXPECT_TRUE(menu.StyleB());
}

} // namespace
