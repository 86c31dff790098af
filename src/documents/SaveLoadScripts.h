#pragma once
// What the file operations need of the program's script interpreter and
// formatter; the composition gives the manager the real ones.

#include <QByteArray>
#include <QString>

#include <cstdint>

class SaveLoadForm;

class SaveLoadScripts {
public:
    // The interpreter's answer for a run the user cancelled.
    static constexpr int32_t Cancelled = 0x1001;

    virtual ~SaveLoadScripts() = default;
    // Runs the script Loops times with the current printer and writes what it
    // produces into FileName; 0 or the interpreter's code.
    [[nodiscard]] virtual int32_t SimpleInToFile(const QString& Script, const QString& FileName, int32_t& FileSize,
                                                 int32_t& Loops) = 0;
    // Marks the last run's failing text in the window and shows the error;
    // answers the failure's location in the script.
    virtual int32_t ShowLastError(SaveLoadForm& form) = 0;
    virtual QString ErrorString(int32_t code) const = 0;
    // The bytes as text in the formatter's conversion format.
    virtual QByteArray FormatBytes(const QByteArray& bytes, int32_t conversionFormat) const = 0;
    // The conversion of text files: whether high characters are shown.
    virtual int32_t ASCIIFormatID() const = 0;
};
