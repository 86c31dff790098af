#pragma once
// The program's help: one entry point that opens a topic by its context
// number, answered by the installed handler (the help window in the program, a
// recorder in tests). Context 0 is the contents, 1 the list of commands, a
// script command's id its own topic, a script error code the error's topic.

#include <cstdint>
#include <functional>

namespace platform {

inline constexpr int32_t kHelpContents = 0;
inline constexpr int32_t kHelpCommandList = 1;

using HelpHandler = std::function<void(int32_t context)>;

// Without a handler nothing is shown.
void ShowHelpTopic(int32_t context);

// Installs the handler and returns the one it replaces.
HelpHandler SetHelpHandler(HelpHandler handler);

} // namespace platform
