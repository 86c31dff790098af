#pragma once
// Key codes and shift states as the program's key rules name them, from Qt's keys.

#include <QtCore/qnamespace.h>

#include <cstdint>

namespace platform {

// Shift state bits of a key event.
enum ShiftState : int16_t { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// The key's code (letters 65 to 90, F1 112, arrows 37 to 40, ...); 0 for a key without one.
int16_t KeyCodeFromQtKey(int qtKey);
int16_t ShiftStateFromModifiers(Qt::KeyboardModifiers modifiers);

} // namespace platform
