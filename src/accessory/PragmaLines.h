#pragma once
// Finds and rewrites the pragma lines of an accessory script's text that the
// set-up dialogs edit: the name, the order and the icon.

#include <QString>

#include <cstdint>
#include <optional>

// Where a name or order line is.
struct PragmaTextLocation {
    bool bolFound = false;
    // The name holds other script commands.
    bool bolTooComplex = false;
    // The opening tag has no "<ENDPRAGMA>" after it.
    bool bolNoEnd = false;
    // The decoded name; the default name when there is no line.
    QString strText;
    // Offset of the opening tag and length through "<ENDPRAGMA>"; 0 when not found.
    int32_t lngStart = 0;
    int32_t lngLength = 0;
    bool operator==(const PragmaTextLocation&) const = default;
};

// Where the icon line is, and the stored file it names.
struct PragmaIconLocation {
    bool bolFound = false;
    // Not of the form the dialog writes, or naming no stored file of the script.
    bool bolTooComplex = false;
    // No "<ENDPRAGMA>", or the stored file holds no picture.
    bool bolInvalid = false;
    QString strResourceName;
    int32_t lngStart = 0;
    int32_t lngLength = 0;
    bool operator==(const PragmaIconLocation&) const = default;
};

namespace PragmaLines {

// The first "<PRAGMA keyWord>" line (tags in any case).
PragmaTextLocation ReadTextLine(const QString& script, const QString& keyWord, const QString& defaultText);
// The script with the line replaced by one holding text ("<" and ">" escaped),
// or removed for an empty text; a new line goes to the very start.
QString WriteTextLine(const QString& script, const PragmaTextLocation& at, const QString& text, const QString& keyWord);
// The first icon line; its resource is not looked up here.
PragmaIconLocation ReadIconLine(const QString& script);
// The script with the icon line naming the resource, or without it for an empty name.
QString WriteIconLine(const QString& script, const PragmaIconLocation& at, const QString& resourceName);
// Whether any "<RESOURCE" command of the script names the resource.
bool RefersToResource(const QString& script, const QString& resourceName);
// Stores the Order value in the script's order line as the number's bytes,
// as the pragma data reads them. 0 when written, 2 when the order tag has no
// end, 3 for a key other than the Order key.
int32_t RemoteUpdate(QString& script, int32_t key, uint32_t value);
// The number an order line written as plain decimal text means
// ("<PRAGMA ORDER>7<ENDPRAGMA>" is 7, at most 2147483647); none for any other
// order line, whose pragma bytes give the number.
std::optional<double> TextOrder(const QString& script);
// A file name typed for a new accessory: not empty, no path, no character
// that a file name cannot hold.
bool IsValidFileName(const QString& name);

} // namespace PragmaLines
