// A script's question on its way to the program that shows it and back: every
// field arrives as it left, a damaged line is no question, an answer counts
// only when the question can have it, and a window shows what it can of a
// text of any length.

#include "app/ScriptQuestion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using ScriptQuestion::Answer;
using ScriptQuestion::Request;

// Text that a line of its own would break, and characters beyond Latin-1.
const QString kAwkward = QStringLiteral("two\nlines,\ttab, \"quotes\" \\ and \u00e9\u20ac\U0001F600 and \u0001");

QByteArray Line(const Request& request) { return ScriptQuestion::EncodeRequest(request); }

Request Message()
{
    platform::MessageRequest box = platform::RequestFromStyle(4 + 32 + 256);
    box.text = kAwkward;
    box.detail = QStringLiteral("detail");
    box.items = {QStringLiteral("one"), kAwkward};
    box.askedByScript = true;
    return box;
}

Request Pick(bool cancelAll = false)
{
    mdlGeneral::PickListRequest list;
    list.Items = {QStringLiteral("a"), kAwkward, QString()};
    list.PreselectedIndex = 1;
    list.Prompt = QStringLiteral("Pick");
    list.Caption = kAwkward;
    list.Suffix = QStringLiteral("mm");
    list.ShowCancel = true;
    list.ShowCancelAll = cancelAll;
    list.AskedByScript = true;
    return list;
}

Request Menu()
{
    platform::PopupMenuRequest menu;
    platform::PopupMenuItem top;
    top.caption = kAwkward;
    top.picture = QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10);
    top.isDefault = true;
    platform::PopupMenuItem under;
    under.caption = QStringLiteral("under");
    under.parent = 1;
    under.visible = false;
    under.checked = true;
    under.enabled = false;
    menu.items = {top, under};
    return menu;
}

Request File()
{
    platform::FileDialogRequest dialog;
    dialog.kind = platform::FileDialogRequest::Save;
    dialog.title = kAwkward;
    dialog.filters = {{QStringLiteral("Scripts"), QStringLiteral("*.qvc;*.qve")}, {kAwkward, QStringLiteral("*")}};
    dialog.filterIndex = 2;
    dialog.initialFolder = QStringLiteral("/home/user/jobs");
    dialog.proposedName = QStringLiteral("job 1.qvc");
    return dialog;
}

Request Input() { return platform::InputBoxRequest{kAwkward, QString(), QStringLiteral("default")}; }

// The line of the request with one field set to the value, or taken out for none.
QByteArray With(const Request& request, const char* field, const std::optional<QJsonValue>& value)
{
    QJsonObject object = QJsonDocument::fromJson(Line(request)).object();
    if (value)
        object.insert(QLatin1String(field), *value);
    else
        object.remove(QLatin1String(field));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(ScriptQuestionTest, EveryKindOfQuestionTravelsWhole)
{
    const struct {
        const char* kind;
        Request request;
        std::function<void(const Request&)> check;
    } cases[] = {
        {"message", Message(),
         [](const Request& read) {
             const auto& box = std::get<platform::MessageRequest>(read);
             EXPECT_EQ(box.text, kAwkward);
             EXPECT_EQ(box.items, QStringList({QStringLiteral("one"), kAwkward}));
             EXPECT_EQ(box.buttons, platform::MsgButtons::YesNo);
             EXPECT_EQ(box.icon, platform::MsgIcon::Question);
             EXPECT_EQ(box.defaultButton, 1);
             EXPECT_TRUE(box.title.isEmpty()) << "an empty title stays empty";
             EXPECT_TRUE(box.askedByScript);
         }},
        {"input", Input(),
         [](const Request& read) {
             const auto& input = std::get<platform::InputBoxRequest>(read);
             EXPECT_EQ(input.prompt, kAwkward);
             EXPECT_EQ(input.defaultText, QStringLiteral("default"));
         }},
        {"pick list", Pick(),
         [](const Request& read) {
             const auto& list = std::get<mdlGeneral::PickListRequest>(read);
             EXPECT_EQ(list.Items, std::get<mdlGeneral::PickListRequest>(Pick()).Items);
             EXPECT_EQ(list.Caption, kAwkward);
             EXPECT_TRUE(list.AskedByScript);
         }},
        {"menu", Menu(),
         [](const Request& read) {
             const auto& menu = std::get<platform::PopupMenuRequest>(read);
             ASSERT_EQ(menu.items.size(), 2);
             EXPECT_EQ(menu.items[0].picture, QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10));
             EXPECT_EQ(menu.items[1].parent, 1);
             EXPECT_FALSE(menu.items[1].visible);
         }},
        {"file dialog", File(),
         [](const Request& read) {
             const auto& dialog = std::get<platform::FileDialogRequest>(read);
             EXPECT_EQ(dialog.kind, platform::FileDialogRequest::Save);
             ASSERT_EQ(dialog.filters.size(), 2);
             EXPECT_EQ(dialog.filters[1].description, kAwkward);
             EXPECT_EQ(dialog.proposedName, QStringLiteral("job 1.qvc"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QByteArray line = Line(c.request);
        EXPECT_FALSE(line.contains('\n')) << "one line";
        const std::optional<Request> read = ScriptQuestion::DecodeRequest(line);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->index(), c.request.index());
        c.check(*read);
        EXPECT_EQ(Line(*read), line) << "nothing more, nothing less";
    }
}

TEST(ScriptQuestionTest, ADamagedLineIsNoQuestion)
{
    const struct {
        const char* what;
        QByteArray line;
    } cases[] = {
        {"nothing", ""},
        {"no JSON", "{\"kind\":"},
        {"no object", "[\"message\"]"},
        {"an unknown kind", "{\"kind\":\"window\"}"},
        {"bytes after the object", Line(Message()) + "x"},
        {"a field missing", With(Message(), "title", std::nullopt)},
        {"a text as a number", With(Message(), "text", 7)},
        {"a list holding a number", With(Message(), "items", QJsonArray{QStringLiteral("one"), 2})},
        {"the program's own box", With(Message(), "buttons", int(platform::MsgButtons::YesNoCancelToAll))},
        {"a fraction", With(Message(), "buttons", 2.5)},
        {"an icon below the first", With(Message(), "icon", -1)},
        {"a number beyond 32 bits", With(Message(), "helpContext", 4294967296.0)},
        {"a picture that is no base64", Line(Menu()).replace("\"picture\":\"\"", "\"picture\":\"#\"")},
        {"a menu item under one that is not there", Line(Menu()).replace("\"parent\":1", "\"parent\":3")},
        {"a filter that is no object", Line(File()).replace("\"filters\":[{", "\"filters\":[7,{")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ScriptQuestion::DecodeRequest(c.line).has_value()) << c.line.toStdString();
    }
}

TEST(ScriptQuestionTest, AnAnswerCountsOnlyWhenTheQuestionCanHaveIt)
{
    const auto number = [](int32_t value) { return std::optional<Answer>(value); };
    const auto file = [](bool accepted, const QString& name, int32_t index) {
        return std::optional<Answer>(platform::FileDialogAnswer{accepted, name, index});
    };
    const std::optional<Answer> none;
    const struct {
        const char* what;
        Request request;
        QByteArray line;
        std::optional<Answer> answer;
    } cases[] = {
        {"Yes of Yes and No", Message(), "{\"number\":6}", number(platform::vbYes)},
        {"OK of Yes and No", Message(), "{\"number\":1}", none},
        {"a number as text", Message(), "{\"number\":\"6\"}", none},
        {"no answer at all", Message(), "{}", none},
        {"the last item", Pick(), "{\"number\":2}", number(2)},
        {"past the last item", Pick(), "{\"number\":3}", none},
        {"Cancel", Pick(), "{\"number\":-1}", number(-1)},
        {"Cancel All, not offered", Pick(), "{\"number\":-2}", none},
        {"Cancel All, offered", Pick(true), "{\"number\":-2}", number(-2)},
        {"no menu item", Menu(), "{\"number\":0}", number(0)},
        {"the last menu item", Menu(), "{\"number\":2}", number(2)},
        {"past the last menu item", Menu(), "{\"number\":3}", none},
        {"text typed", Input(), "{\"text\":\"typed\\nmore\"}", std::optional<Answer>(QStringLiteral("typed\nmore"))},
        {"a number for text", Input(), "{\"text\":5}", none},
        {"a file through the second filter", File(), "{\"accepted\":true,\"fileName\":\"/tmp/a\",\"filterIndex\":2}",
         file(true, QStringLiteral("/tmp/a"), 2)},
        {"a filter not offered", File(), "{\"accepted\":true,\"fileName\":\"/tmp/a\",\"filterIndex\":3}", none},
        {"a cancelled dialog", File(), "{\"accepted\":false,\"fileName\":\"/tmp/a\",\"filterIndex\":1}",
         file(false, QString(), 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Answer> read = ScriptQuestion::DecodeAnswer(c.request, c.line);
        EXPECT_EQ(read.has_value(), c.answer.has_value());
        if (!read || !c.answer)
            continue;
        const QByteArray written = ScriptQuestion::EncodeAnswer(*read);
        EXPECT_EQ(written, ScriptQuestion::EncodeAnswer(*c.answer));
        const std::optional<Answer> again = ScriptQuestion::DecodeAnswer(c.request, written);
        ASSERT_TRUE(again.has_value()) << "what the program writes is read back";
        EXPECT_EQ(ScriptQuestion::EncodeAnswer(*again), written);
    }
}

// A text a window lays out is cut where the first bound (lines, characters)
// is reached, never inside a character, and kept whole for standard error.
TEST(ScriptQuestionTest, AWindowShowsTheStartOfATextTooLongForIt)
{
    using ScriptQuestion::kShownCharacters;
    using ScriptQuestion::kShownLines;
    const QString mark = QStringLiteral("\u2026\n(The whole text is on standard error.)");
    const QString line = QStringLiteral("line\n");
    const QString smile = QStringLiteral("\U0001F600");
    const struct {
        const char* what;
        QString text;
        // The start shown, or the whole text when nothing is cut.
        QString shown;
    } texts[] = {
        {"empty", QString(), QString()},
        {"as many characters as shown", QString(kShownCharacters, u'x'), QString(kShownCharacters, u'x')},
        {"as many lines as shown", line.repeated(kShownLines - 1) + "last", line.repeated(kShownLines - 1) + "last"},
        {"a character too many", QString(kShownCharacters + 1, u'x'), QString(kShownCharacters, u'x') + mark},
        {"a line too many", line.repeated(kShownLines + 1), line.repeated(kShownLines).chopped(1) + mark},
        {"long lines, cut by characters", QString(kShownCharacters / 2, u'x') + '\n' + QString(kShownCharacters, u'y'),
         QString(kShownCharacters / 2, u'x') + '\n' + QString(kShownCharacters / 2 - 1, u'y') + mark},
        {"a character of two halves at the bound", QString(kShownCharacters - 2, u'x') + smile,
         QString(kShownCharacters - 2, u'x') + smile},
        {"a character of two halves across the bound", QString(kShownCharacters - 1, u'x') + smile,
         QString(kShownCharacters - 1, u'x') + mark},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        platform::MessageRequest box = std::get<platform::MessageRequest>(Message());
        box.text = t.text;
        const ScriptQuestion::Shown shown = ScriptQuestion::ShownInWindow(box);
        EXPECT_EQ(std::get<platform::MessageRequest>(shown.request).text, t.shown);
        EXPECT_EQ(shown.cut, t.shown == t.text ? QStringList() : QStringList{t.text});
    }
}

// Every text a question's window lays out is cut, and only those.
TEST(ScriptQuestionTest, EveryLaidOutTextOfAQuestionIsCut)
{
    const QString longText(ScriptQuestion::kShownCharacters * 2, u'x');
    const QString start = QString(ScriptQuestion::kShownCharacters, u'x') +
                          QStringLiteral("\u2026\n(The whole text is on standard error.)");
    // The request with its laid-out texts set to the ones given, every other text long.
    const auto box = [&longText](const QString& text, const QString& detail) {
        platform::MessageRequest request = std::get<platform::MessageRequest>(Message());
        request.text = text;
        request.detail = detail;
        request.title = longText;
        request.items = {longText};
        return request;
    };
    const auto list = [&longText](const QString& prompt) {
        mdlGeneral::PickListRequest request = std::get<mdlGeneral::PickListRequest>(Pick());
        request.Prompt = prompt;
        request.Caption = longText;
        request.Items = {longText};
        return request;
    };
    const auto input = [&longText](const QString& prompt) {
        return platform::InputBoxRequest{prompt, longText, longText};
    };
    const struct {
        const char* kind;
        Request request;
        Request shown;
        QStringList cut;
    } cases[] = {
        {"message", box(longText, longText + 'd'), box(start, start), {longText, longText + 'd'}},
        {"pick list", list(longText), list(start), {longText}},
        {"input box", input(longText), input(start), {longText}},
        {"menu", Menu(), Menu(), {}},
        {"file dialog", File(), File(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const ScriptQuestion::Shown shown = ScriptQuestion::ShownInWindow(c.request);
        EXPECT_EQ(Line(shown.request), Line(c.shown));
        EXPECT_EQ(shown.cut, c.cut);
    }
}
