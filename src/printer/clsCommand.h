#pragma once
// One editor command of a printer profile: a named snippet of script text.

#include <QString>

struct clsCommand {
    // Caption in the command panel and the command's key.
    QString DisplayName;
    // Group node of the command panel, for instance "Editor Commands".
    QString Category;
    QString Description;
    // The script text inserted into the editor.
    QString Command;
};
