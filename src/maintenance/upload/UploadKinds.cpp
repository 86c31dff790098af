#include "UploadKinds.h"

#include "core/GeneralUtilities.h"

namespace UploadKinds {
namespace {
constexpr int32_t kXmlStatusFamily = 11;

platform::FileDialogFilter Filter(const char* description, const char* patterns)
{
    return {QString::fromLatin1(description), QString::fromLatin1(patterns)};
}
} // namespace

QStringList OfferedKinds(int32_t legacyInterfaceFlags)
{
    QStringList kinds;
    const auto offer = [&](int32_t flag, const QString& kind) {
        if (legacyInterfaceFlags & flag)
            kinds.append(kind);
    };
    offer(FirmwareFlag, kFirmware);
    offer(SpiFirmwareFlag, kSpiFirmware);
    offer(FontFlag, kFont);
    offer(LogotypeFlag, kLogotype);
    kinds.append(kRawData);
    return kinds;
}

QString GetXMLName(const QString& kind)
{
    if (kind == kRawData)
        return QStringLiteral("rawdata");
    if (kind == kFirmware)
        return QStringLiteral("firmware");
    if (kind == kSpiFirmware)
        return QStringLiteral("spifirmware");
    if (kind == kLogotype)
        return QStringLiteral("logotype");
    if (kind == kFont)
        return QStringLiteral("fonts");
    return {};
}

QList<platform::FileDialogFilter> Filters(const QString& kind)
{
    const platform::FileDialogFilter all = Filter("All Files", "*.*");
    if (kind == kFirmware)
        return {Filter("Firmware Files", "*.hex;*.bin;*.pac"), all};
    if (kind == kSpiFirmware)
        return {Filter("SPI Firmware Files", "*.bin"), all};
    if (kind == kFont)
        return {Filter("Font Files", "*.hvf"), all};
    if (kind == kLogotype)
        return {Filter("Logotype Files", "*.logo;*.prn;*.hvl")};
    return {Filter("Raw Data Files", "*.*")};
}

QString LastOpenKey(const QString& kind) { return mdlGeneral::RemoveSpaces(kind) + QStringLiteral("LastOpenUpload"); }

Buttons ButtonsFor(const QString& kind, bool canSelfTest, int32_t family)
{
    Buttons buttons;
    if (kind == kFirmware || kind == kSpiFirmware) {
        buttons.eraseVisible = canSelfTest;
        if (canSelfTest)
            buttons.eraseCaption = kind == kFirmware && family == kXmlStatusFamily
                                       ? QStringLiteral("&Print Config Page")
                                       : QStringLiteral("&Print Self Test Page");
        buttons.viewVisible = kind == kFirmware;
        if (buttons.viewVisible)
            buttons.viewCaption = QStringLiteral("Show &Current Firmware");
    } else if (kind == kFont) {
        buttons.eraseVisible = true;
        buttons.eraseCaption = QStringLiteral("&Erase all Fonts");
    } else if (kind == kLogotype) {
        buttons.eraseVisible = true;
        buttons.eraseCaption = QStringLiteral("&Erase all Logotypes");
        buttons.viewVisible = true;
        buttons.viewCaption = QStringLiteral("&View Logotype...");
    }
    return buttons;
}

} // namespace UploadKinds
