#pragma once
// The caret position text of the status bar: line, character, selection and
// offset of the active editor's caret.

#include <QString>

#include <cstdint>

// line and column count from 0; selStart is the offset from the text's start.
QString CaretPositionText(int32_t line, int32_t column, int32_t selLength, int32_t selStart);
