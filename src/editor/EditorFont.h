#pragma once
// The font scripts are shown in: the face the settings name, or a fixed-pitch
// face where this system lacks it, as scripts are laid out in columns.

#include <QFont>

QFont EditorFont();

// A face the system reports as fixed-pitch, whatever "monospace" resolves to here.
QFont FixedPitchFont();
