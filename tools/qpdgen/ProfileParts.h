#pragma once
// Parts that several shipped printer descriptions share: editor command list
// lines and serial rates.

#include <QString>
#include <QStringList>

// One line: display name, category, description and script text, TAB-separated.
inline QString CommandLine(const char* name, const char* category, const char* description, const char* command)
{
    return QStringList{QString::fromUtf8(name), QString::fromUtf8(category), QString::fromUtf8(description),
                       QString::fromUtf8(command)}
               .join(u'\t') +
           QStringLiteral("\r\n");
}

// The list's opening lines.
inline QString CommandListHeader() { return QStringLiteral("[VERSION]\r\n1\r\n"); }

// The serial rates of the kiosk printers.
inline QStringList KioskSerialRates()
{
    return {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"),
            QStringLiteral("115200")};
}
