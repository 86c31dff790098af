#include "options/UiOptions.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "options/OptionsNumbers.h"

namespace UiOptions {

const QStringList& ReturnDataFormats()
{
    static const QStringList formats{
        QStringLiteral("Display returned data as decimal"),
        QStringLiteral("Display returned data as hexidecimal"),
        QStringLiteral("Display returned data as binary"),
        QStringLiteral("Display returned data as string"),
        QStringLiteral("Display returned data as SmartASCII"),
        QStringLiteral("Display returned data as Combination Hex\\String"),
        QStringLiteral("Display returned data as Formated Result"),
        QStringLiteral("Display returned data as Text"),
    };
    return formats;
}

std::optional<int32_t> ReturnDataIndex(int32_t returnData, int32_t asciiFormatId)
{
    if (returnData == asciiFormatId)
        return kSmartASCIIIndex;
    if (returnData >= 0 && returnData < ReturnDataFormats().size())
        return returnData;
    return std::nullopt;
}

int32_t ReturnDataOfIndex(int32_t index, int32_t asciiFormatId)
{
    return index == kSmartASCIIIndex ? asciiFormatId : index;
}

void SetShowHighASCII(clsGlobalObjects& globals, bool permit)
{
    clsSettings& settings = *globals.objSettings;
    const bool smartBefore = settings.ReturnData() == globals.ASCIIFormatID();
    settings.ShowHighASCII = permit;
    // Either variant of SmartASCII becomes the one that matches the new choice.
    if (smartBefore || settings.ReturnData() == globals.ASCIIFormatID())
        settings.ReturnData = int16_t(globals.ASCIIFormatID());
}

QString SetRDPLimit(clsSettings& settings, const QString& text)
{
    if (!text.isEmpty()) {
        const std::optional<int32_t> limit = OptionsNumbers::WholeNumber(text);
        if (limit && *limit >= 0)
            settings.RDPLimit = *limit;
    }
    return QString::number(settings.RDPLimit());
}

FontSelection FontSelection::FromSettings(const clsSettings& settings)
{
    return {settings.EditFontName(), settings.EditFontSize(), settings.EditFontBold(), settings.EditFontItalic(),
            settings.EditFontCharset()};
}

void FontSelection::Store(clsSettings& settings) const
{
    settings.EditFontName = FaceName;
    settings.EditFontSize = Size;
    settings.EditFontBold = Bold;
    settings.EditFontItalic = Italic;
    settings.EditFontCharset = Charset;
}

} // namespace UiOptions
