#pragma once
// Where the help pages answer a help context, and which context the text at an
// editor's caret asks for.

#include <QString>

#include <cstdint>
#include <functional>

struct clsCommand;

namespace HelpTopics {

// The context of the page on the printer emulator.
inline constexpr int32_t kHelpEmulator = 2;

// The page, and its place, of a context: a command's id leads to the command,
// an error code to the error, the emulator's context to its page, anything
// else to the contents.
QString TopicUrl(int32_t context);

// The command word before the caret (after its "(" or "<") up to a blank, ">"
// or a control character: 0 when the text is shorter than two characters or
// the word is empty; else commandId of the word, with 0 turned into 1.
int32_t ContextAtCaret(const QString& text, int32_t caret, const std::function<int32_t(const QString&)>& commandId);

// The topic of a printer profile's command, which no help page holds: what
// the profile says of it, the text it inserts, and a link to the topic of the
// script notation it begins with (a context as above).
QString PanelCommandPage(const clsCommand& command, int32_t notationContext);

} // namespace HelpTopics
