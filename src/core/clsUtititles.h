#pragma once
// File-name utility shared by the save/load manager and the main window.

#include <QString>

class clsUtititles {
public:
    // Drops a three-character extension ("name.ext" -> "name"); other names stay as they are.
    QString RemoveEXT(const QString& fileName) const;
};
