#pragma once
// A question the running script asks in its own words, as it travels to the
// program that shows it on the display and as its answer comes back: one line
// of compact JSON each way, read back only when every field has its type and
// every number its range, and an answer only when the question can have it.

#include "core/PickFromList.h"
#include "platform/FileDialog.h"
#include "platform/InputBox.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>

namespace ScriptQuestion {

// The switch that starts quorvel as the program that shows one question.
inline constexpr char kSwitch[] = "--show-script-question";

using Request = std::variant<platform::MessageRequest, platform::InputBoxRequest, mdlGeneral::PickListRequest,
                             platform::PopupMenuRequest, platform::FileDialogRequest>;
// The box's, the list's and the menu's number, the input box's text, the file dialog's choice.
using Answer = std::variant<int32_t, QString, platform::FileDialogAnswer>;

QByteArray EncodeRequest(const Request& request);
std::optional<Request> DecodeRequest(const QByteArray& line);

QByteArray EncodeAnswer(const Answer& answer);
// Only an answer the request can have: one of its box's buttons, an item of
// its list or menu (or none), a filter it offered.
std::optional<Answer> DecodeAnswer(const Request& request, const QByteArray& line);

// What a window shows of a question's texts that it lays out (a box's text
// and detail, a prompt): each at most kShownLines lines and kShownCharacters
// characters, so that the window lays them out at once however long the
// script made them.
inline constexpr int kShownLines = 50;
inline constexpr qsizetype kShownCharacters = 4000;
struct Shown {
    Request request;
    // The whole of each text that was cut, for standard error.
    QStringList cut;
};
Shown ShownInWindow(Request request);

// Asks through the engine's entry points, and so through the handlers this
// program installed.
Answer AskHere(const Request& request);

} // namespace ScriptQuestion
