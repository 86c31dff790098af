#include "ScriptQuestion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ScriptQuestion {
namespace {

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

// Reads the fields of one object: the first that is missing, of another type
// or out of its range fails the whole read, and reads as empty or 0.
class Fields {
public:
    explicit Fields(QJsonObject object) : m_object(std::move(object)) {}

    QString Text(const char* key) { return Value(key, QJsonValue::String).toString(); }
    bool Flag(const char* key) { return Value(key, QJsonValue::Bool).toBool(); }

    int32_t Number(const char* key, int32_t lowest, int32_t highest)
    {
        const double number = Value(key, QJsonValue::Double).toDouble();
        Require(std::floor(number) == number && number >= lowest && number <= highest);
        if (!m_valid)
            return 0;
        return int32_t(number);
    }

    QJsonArray Array(const char* key) { return Value(key, QJsonValue::Array).toArray(); }

    QStringList Texts(const char* key)
    {
        QStringList texts;
        for (const QJsonValue text : Array(key)) {
            Require(text.isString());
            texts.append(text.toString());
        }
        return texts;
    }

    // The objects of an array, each read by its own fields, which fail this read too.
    template <typename Read> auto Objects(const char* key, Read read)
    {
        QList<decltype(read(std::declval<Fields&>()))> items;
        for (const QJsonValue item : Array(key)) {
            Require(item.isObject());
            Fields fields(item.toObject());
            items.append(read(fields));
            Require(fields.Valid());
        }
        return items;
    }

    void Require(bool condition) { m_valid &= condition; }
    bool Valid() const { return m_valid; }

private:
    QJsonValue Value(const char* key, QJsonValue::Type type)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        Require(value.type() == type);
        return value;
    }

    QJsonObject m_object;
    bool m_valid = true;
};

QJsonObject ObjectOf(const QByteArray& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
}

QByteArray Line(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

QJsonObject Encoded(const platform::MessageRequest& request)
{
    return {{"kind", "message"},
            {"text", request.text},
            {"detail", request.detail},
            {"items", QJsonArray::fromStringList(request.items)},
            {"title", request.title},
            {"buttons", int(request.buttons)},
            {"icon", int(request.icon)},
            {"defaultButton", request.defaultButton},
            {"helpContext", request.helpContext}};
}

QJsonObject Encoded(const platform::InputBoxRequest& request)
{
    return {{"kind", "input"}, {"prompt", request.prompt}, {"title", request.title}, {"text", request.defaultText}};
}

QJsonObject Encoded(const mdlGeneral::PickListRequest& request)
{
    return {{"kind", "pick"},
            {"items", QJsonArray::fromStringList(request.Items)},
            {"preselected", request.PreselectedIndex},
            {"prompt", request.Prompt},
            {"caption", request.Caption},
            {"suffix", request.Suffix},
            {"cancel", request.ShowCancel},
            {"cancelAll", request.ShowCancelAll}};
}

QJsonObject Encoded(const platform::PopupMenuRequest& request)
{
    QJsonArray items;
    for (const platform::PopupMenuItem& item : request.items)
        items.append(QJsonObject{{"caption", item.caption},
                                 {"parent", item.parent},
                                 {"picture", QString::fromLatin1(item.picture.toBase64())},
                                 {"visible", item.visible},
                                 {"checked", item.checked},
                                 {"enabled", item.enabled},
                                 {"default", item.isDefault}});
    return {{"kind", "menu"}, {"items", items}};
}

QJsonObject Encoded(const platform::FileDialogRequest& request)
{
    QJsonArray filters;
    for (const platform::FileDialogFilter& filter : request.filters)
        filters.append(QJsonObject{{"description", filter.description}, {"patterns", filter.patterns}});
    return {{"kind", "file"},
            {"save", request.kind == platform::FileDialogRequest::Save},
            {"title", request.title},
            {"filters", filters},
            {"filterIndex", request.filterIndex},
            {"folder", request.initialFolder},
            {"name", request.proposedName}};
}

platform::MessageRequest MessageOf(Fields& fields)
{
    platform::MessageRequest request;
    request.text = fields.Text("text");
    request.detail = fields.Text("detail");
    request.items = fields.Texts("items");
    request.title = fields.Text("title");
    // Only the boxes a script can ask for travel; the program's own stay in the run.
    request.buttons = platform::MsgButtons(fields.Number("buttons", 0, int32_t(platform::MsgButtons::RetryCancel)));
    request.icon = platform::MsgIcon(fields.Number("icon", 0, int32_t(platform::MsgIcon::Information)));
    request.defaultButton = fields.Number("defaultButton", 0, 3);
    request.helpContext = fields.Number("helpContext", platform::kNoHelp, kLargest);
    request.askedByScript = true;
    return request;
}

platform::InputBoxRequest InputOf(Fields& fields)
{
    platform::InputBoxRequest request;
    request.prompt = fields.Text("prompt");
    request.title = fields.Text("title");
    request.defaultText = fields.Text("text");
    return request;
}

mdlGeneral::PickListRequest PickOf(Fields& fields)
{
    mdlGeneral::PickListRequest request;
    request.Items = fields.Texts("items");
    request.PreselectedIndex = fields.Number("preselected", -1, kLargest);
    request.Prompt = fields.Text("prompt");
    request.Caption = fields.Text("caption");
    request.Suffix = fields.Text("suffix");
    request.ShowCancel = fields.Flag("cancel");
    request.ShowCancelAll = fields.Flag("cancelAll");
    request.AskedByScript = true;
    return request;
}

platform::PopupMenuRequest MenuOf(Fields& fields)
{
    platform::PopupMenuRequest request;
    request.items = fields.Objects("items", [](Fields& item) {
        platform::PopupMenuItem read;
        read.caption = item.Text("caption");
        read.parent = item.Number("parent", 0, kLargest);
        const auto picture =
            QByteArray::fromBase64Encoding(item.Text("picture").toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        item.Require(bool(picture));
        read.picture = *picture;
        read.visible = item.Flag("visible");
        read.checked = item.Flag("checked");
        read.enabled = item.Flag("enabled");
        read.isDefault = item.Flag("default");
        return read;
    });
    for (const platform::PopupMenuItem& item : std::as_const(request.items))
        fields.Require(item.parent <= request.items.size());
    return request;
}

platform::FileDialogRequest FileOf(Fields& fields)
{
    platform::FileDialogRequest request;
    request.kind = fields.Flag("save") ? platform::FileDialogRequest::Save : platform::FileDialogRequest::Open;
    request.title = fields.Text("title");
    request.filters = fields.Objects("filters", [](Fields& filter) {
        return platform::FileDialogFilter{filter.Text("description"), filter.Text("patterns")};
    });
    request.filterIndex = fields.Number("filterIndex", std::numeric_limits<int32_t>::min(), kLargest);
    request.initialFolder = fields.Text("folder");
    request.proposedName = fields.Text("name");
    return request;
}

// The answers a box with these buttons gives.
bool IsAnswerOf(platform::MsgButtons buttons, int32_t answer)
{
    using namespace platform;
    switch (buttons) {
    case MsgButtons::OK:
        return answer == vbOK;
    case MsgButtons::OKCancel:
        return answer == vbOK || answer == vbCancel;
    case MsgButtons::AbortRetryIgnore:
        return answer == vbAbort || answer == vbRetry || answer == vbIgnore;
    case MsgButtons::YesNoCancel:
        return answer == vbYes || answer == vbNo || answer == vbCancel;
    case MsgButtons::YesNo:
        return answer == vbYes || answer == vbNo;
    case MsgButtons::RetryCancel:
        return answer == vbRetry || answer == vbCancel;
    case MsgButtons::YesNoCancelToAll:
    case MsgButtons::ScriptError:
        return false;
    }
    return false;
}

// A number the request can have as its answer.
std::optional<Answer> NumberIn(Fields& fields, int32_t lowest, int32_t highest)
{
    const int32_t number = fields.Number("number", lowest, highest);
    return fields.Valid() ? std::optional<Answer>(number) : std::nullopt;
}

template <class... Kinds> struct Overloaded : Kinds... {
    using Kinds::operator()...;
};
template <class... Kinds> Overloaded(Kinds...) -> Overloaded<Kinds...>;

// Cuts the text to what a window shows, with a mark that says where the rest
// is; the whole text when it was cut.
std::optional<QString> CutToWindow(QString& text)
{
    qsizetype end = std::min(text.size(), kShownCharacters);
    qsizetype lineEnd = -1;
    for (int lines = 0; lines < kShownLines; ++lines) {
        lineEnd = text.indexOf(QLatin1Char('\n'), lineEnd + 1);
        if (lineEnd < 0 || lineEnd >= end)
            break;
        if (lines + 1 == kShownLines)
            end = lineEnd;
    }
    if (end == text.size())
        return std::nullopt;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    QString whole = text;
    text.truncate(end);
    text += QStringLiteral("\u2026\n(The whole text is on standard error.)");
    return whole;
}

} // namespace

Shown ShownInWindow(Request request)
{
    Shown shown;
    const auto cut = [&shown](QString& text) {
        if (std::optional<QString> whole = CutToWindow(text))
            shown.cut.append(std::move(*whole));
    };
    std::visit(Overloaded{
                   [&cut](platform::MessageRequest& box) {
                       cut(box.text);
                       cut(box.detail);
                   },
                   [&cut](platform::InputBoxRequest& input) { cut(input.prompt); },
                   [&cut](mdlGeneral::PickListRequest& list) { cut(list.Prompt); },
                   [](const auto&) {},
               },
               request);
    shown.request = std::move(request);
    return shown;
}

QByteArray EncodeRequest(const Request& request)
{
    return Line(std::visit([](const auto& question) { return Encoded(question); }, request));
}

std::optional<Request> DecodeRequest(const QByteArray& line)
{
    Fields fields(ObjectOf(line));
    const QString kind = fields.Text("kind");
    std::optional<Request> request;
    if (kind == QLatin1String("message"))
        request = MessageOf(fields);
    else if (kind == QLatin1String("input"))
        request = InputOf(fields);
    else if (kind == QLatin1String("pick"))
        request = PickOf(fields);
    else if (kind == QLatin1String("menu"))
        request = MenuOf(fields);
    else if (kind == QLatin1String("file"))
        request = FileOf(fields);
    return fields.Valid() ? request : std::nullopt;
}

QByteArray EncodeAnswer(const Answer& answer)
{
    return Line(std::visit(Overloaded{
                               [](int32_t number) {
                                   return QJsonObject{{"number", number}};
                               },
                               [](const QString& text) {
                                   return QJsonObject{{"text", text}};
                               },
                               [](const platform::FileDialogAnswer& chosen) {
                                   return QJsonObject{{"accepted", chosen.accepted},
                                                      {"fileName", chosen.fileName},
                                                      {"filterIndex", chosen.filterIndex}};
                               },
                           },
                           answer));
}

std::optional<Answer> DecodeAnswer(const Request& request, const QByteArray& line)
{
    Fields fields(ObjectOf(line));
    return std::visit(Overloaded{
                          [&fields](const platform::MessageRequest& box) -> std::optional<Answer> {
                              const int32_t number = fields.Number("number", 0, kLargest);
                              return fields.Valid() && IsAnswerOf(box.buttons, number) ? std::optional<Answer>(number)
                                                                                       : std::nullopt;
                          },
                          [&fields](const platform::InputBoxRequest&) -> std::optional<Answer> {
                              const QString text = fields.Text("text");
                              return fields.Valid() ? std::optional<Answer>(text) : std::nullopt;
                          },
                          [&fields](const mdlGeneral::PickListRequest& list) {
                              return NumberIn(fields, list.ShowCancelAll ? -2 : -1, int32_t(list.Items.size()) - 1);
                          },
                          [&fields](const platform::PopupMenuRequest& menu) {
                              return NumberIn(fields, 0, int32_t(menu.items.size()));
                          },
                          [&fields](const platform::FileDialogRequest& dialog) -> std::optional<Answer> {
                              platform::FileDialogAnswer chosen;
                              chosen.accepted = fields.Flag("accepted");
                              chosen.fileName = fields.Text("fileName");
                              chosen.filterIndex = fields.Number("filterIndex", 0, int32_t(dialog.filters.size()));
                              if (!fields.Valid())
                                  return std::nullopt;
                              return chosen.accepted ? chosen : platform::FileDialogAnswer{};
                          },
                      },
                      request);
}

Answer AskHere(const Request& request)
{
    return std::visit(
        Overloaded{
            [](const platform::MessageRequest& box) -> Answer { return platform::MsgBox(box); },
            [](const platform::InputBoxRequest& input) -> Answer { return platform::InputBox(input); },
            [](const mdlGeneral::PickListRequest& list) -> Answer { return mdlGeneral::PickFromList(list); },
            [](const platform::PopupMenuRequest& menu) -> Answer { return platform::ShowPopupMenu(menu); },
            [](const platform::FileDialogRequest& dialog) -> Answer {
                return dialog.kind == platform::FileDialogRequest::Save ? platform::GetSaveFileName(dialog)
                                                                        : platform::GetOpenFileName(dialog);
            },
        },
        request);
}

} // namespace ScriptQuestion
