#pragma once
// Turns the file references of a script ("<FILE name>") into resources of its
// document and the references into "<RESOURCE "name">".

#include <cstdint>

class SaveLoadForm;

namespace FileCommandConversion {

// Converts the references of the window's script, telling the user what it did;
// 0, or -1 after an error that stopped it (what was converted until then stays).
// Without a window the user is told that one is needed.
int32_t ConvertFileCommandsToResources(SaveLoadForm* form);

} // namespace FileCommandConversion
