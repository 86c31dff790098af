#pragma once
// What the UI Options page's choices store: the return-data format with its
// SmartASCII variants, the panel's size limit, and the script font.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class clsGlobalObjects;
class clsSettings;

namespace UiOptions {

// The format list's entry that stands for SmartASCII, whose stored number is
// the text format id of the moment rather than the entry's index.
inline constexpr int32_t kSmartASCIIIndex = 4;

// The return-data format list, in list order.
const QStringList& ReturnDataFormats();

// The list entry that shows a stored ReturnData; none when no entry shows it.
std::optional<int32_t> ReturnDataIndex(int32_t returnData, int32_t asciiFormatId);
// What choosing the list entry stores as ReturnData.
int32_t ReturnDataOfIndex(int32_t index, int32_t asciiFormatId);

// Stores the high-ASCII choice; a SmartASCII format follows it into the
// matching variant, any other format stays.
void SetShowHighASCII(clsGlobalObjects& globals, bool permit);

// Stores the panel size limit the text names and answers what the box shows:
// the stored limit, as decimal digits. An empty text, a negative number or one
// outside 32 bits stores nothing.
QString SetRDPLimit(clsSettings& settings, const QString& text);

// The script windows' and return-data panel's font, as the font dialog is
// started from it and gives it back.
struct FontSelection {
    QString FaceName;
    int32_t Size = 0;
    bool Bold = false;
    bool Italic = false;
    int32_t Charset = 0;

    static FontSelection FromSettings(const clsSettings& settings);
    void Store(clsSettings& settings) const;
};

} // namespace UiOptions
