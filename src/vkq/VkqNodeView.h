#pragma once
// What the VKQ window shows for a chosen node: its whole line, its name, its
// value and the list of the values it may take.

#include <QString>
#include <QStringList>

#include <optional>

struct VkqNodeView {
    QString fullLine;
    QString name;
    QStringList options;
    int selected = -1;
    bool optionsEnabled = false;
    // None when the value is not among the choices: the manual value stays.
    std::optional<QString> value;

    // From a node's line: "name : value , Choices: a,b" or a range "0-255".
    static VkqNodeView OfLine(const QString& line);
};
