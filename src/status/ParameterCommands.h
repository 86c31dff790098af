#pragma once
// The script commands that would set the printer's parameters to the window's
// working values: the text commands of text mode, or ESC "&P" commands in
// the script notation, one per parameter or one block.

#include "ParameterProfile.h"

#include <QString>

#include <optional>

namespace ParameterCommands {

enum class InsertForm { WithNames = 0, WithoutNames = 1, SingleSet = 2 };

// The script text, or why it cannot be written: a value that does not fit the
// bytes its command gives it is never written.
struct ScriptText {
    QString Text;
    std::optional<QString> Refused;
};

// The command of the one parameter, followed by a line break.
ScriptText InsertOne(const ParameterProfile& profile, const ParameterValueTable& values, int32_t number);
// The commands of every listed parameter in the form chosen.
ScriptText InsertAll(const ParameterProfile& profile, const ParameterValueTable& values, InsertForm form);

} // namespace ParameterCommands
