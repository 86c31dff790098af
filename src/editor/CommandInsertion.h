#pragma once
// Inserting a command into a script at its caret: followed by a line break
// while the general settings ask for a break after an inserted command.

#include <QString>

class QPlainTextEdit;

void InsertCommandText(QPlainTextEdit& script, const QString& command);
