#pragma once
// The options of the graphics conversion window: the logotype number and name,
// and the header and footer script texts, with the checks that guard them.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

struct ConversionOptions {
    QString LogoName = QStringLiteral("Logotype");
    // Slot 0 holds the printer's factory logotype, which a download may not replace.
    uint8_t LogoNumber = 1;
    QString header;
    QString footer;
};

// The outcome of running one script text of the options.
struct ScriptTextBytes {
    QByteArray bytes;
    int32_t error = 0;
    // The script text the error blames.
    int32_t location = 0;
    int32_t length = 0;
    QString ErrorText() const;
};

namespace ConversionOptionChecks {

// Runs the text in a private interpreter against the current printer
// profile; an empty text gives no bytes and no error.
ScriptTextBytes RunScriptText(const QString& text);

// The number a logotype number text begins with (sign, digits, fraction),
// 0 when it begins with none; rounded half to even once in range.
std::optional<uint8_t> ReadLogoNumber(const QString& text);

// Stores the number, then the name, when each passes; false (the user is
// told) when one does not.
[[nodiscard]] bool StoreLogotypeOptions(const QString& number, const QString& name, ConversionOptions& options);

// Stores the header and footer when both run without error. Otherwise the
// user is told, nothing is stored, and failedField is 0 for the header or 1
// for the footer with the faulty text in run.
[[nodiscard]] bool StoreGraphicsOptions(const QString& header, const QString& footer, ConversionOptions& options,
                                        int32_t& failedField, ScriptTextBytes& run);

} // namespace ConversionOptionChecks
