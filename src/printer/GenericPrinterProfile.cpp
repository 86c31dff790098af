#include "GenericPrinterProfile.h"

namespace GenericPrinterProfile {

namespace {

struct EditorCommand {
    const char* displayName;
    const char* description;
    const char* command;
};

const EditorCommand kEditorCommands[] = {
    {"Insert Comment", "Inserts a script comment.", "<* comment>"},
    {"Loop Offset", "Sets the loop offset", "<LOOPOFFSET>"},
    {"Pause", "Pauses script execution for approximately the specified number of milliseconds.", "<PAUSE n>"},
    {"Poll Printer", "Polls the current port for data.", "<POLL>"},
    {"Prompt for power off", "Prompts the user to turn the power off, then back on.", "<POWER>"},
    {"Prompt User", "Prompts the user to press a button before continuing execution.", "<DEFAULTMSG>"},
    {"Purge Buffer", "Purges the Quorvel's data cache to the port.", "<PURGE>"},
    {"Send Greater Than Symbol", "Sends a greater than symbol to the printer (>)", "<GT>"},
    {"Send Hex Sequence", "Sends a series of hex bytes to the printer", "<SEQ n1\u2026nx>"},
    {"Send Less Than Symbol", "Sends a less than symbol to the printer (<)", "<LT>"},
    {"Send Loop Value", "Sends the current loop number to the printer", "<LOOPVALUE>"},
    {"Send String of Characters", "Sends a string of characters to the printer", "<STRING count charctercode>"},
};

const char kCategory[] = "Editor Commands";
const char kBaudRates[] = "110,300,1200,2400,4800,9600,19200,38400,57600,115200,230400,460800,921600";

} // namespace

QString Commands()
{
    QString text;
    for (const EditorCommand& command : kEditorCommands) {
        text += QString::fromUtf8(command.displayName) + u'\t' + QString::fromUtf8(kCategory) + u'\t' +
                QString::fromUtf8(command.description) + u'\t' + QString::fromUtf8(command.command) +
                QStringLiteral("\r\n");
    }
    return text;
}

QStringList AvailableCOMRates() { return QString::fromLatin1(kBaudRates).split(u','); }

QStringList WidthOptionsInMM() { return {QString()}; }

} // namespace GenericPrinterProfile
