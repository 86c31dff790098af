// The file kinds a printer profile offers, their sections, filters and buttons.

#include "maintenance/upload/UploadKinds.h"

#include <gtest/gtest.h>

using namespace UploadKinds;

TEST(UploadKindsTest, TheFlagWordOffersKindsInTheBoxOrderWithRawDataAlwaysLast)
{
    const struct {
        int32_t flags;
        QStringList kinds;
    } cases[] = {
        {0, {"Raw Data"}},
        {0x01 | 0x02 | 0x04, {"Firmware", "Font", "Logotype", "Raw Data"}},
        {0x80 | 0x04, {"SPI Firmware", "Logotype", "Raw Data"}},
        {0x87, {"Firmware", "SPI Firmware", "Font", "Logotype", "Raw Data"}},
        {0x100 | 0x200, {"Raw Data"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfferedKinds(c.flags), c.kinds) << c.flags;
}

TEST(UploadKindsTest, EachKindHasItsSectionAndOnlyExactKindTextsHaveOne)
{
    const struct {
        const char* kind;
        const char* section;
    } cases[] = {
        {"Firmware", "firmware"},
        {"SPI Firmware", "spifirmware"},
        {"Font", "fonts"},
        {"Logotype", "logotype"},
        {"Raw Data", "rawdata"},
        {"fonts", ""},
        {"font", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetXMLName(QString::fromLatin1(c.kind)), QString::fromLatin1(c.section)) << c.kind;
    EXPECT_EQ(LastOpenKey(kSpiFirmware), QStringLiteral("SPIFirmwareLastOpenUpload"));
    EXPECT_EQ(LastOpenKey(kRawData), QStringLiteral("RawDataLastOpenUpload"));
}

TEST(UploadKindsTest, FiltersOfferAllFilesExceptForLogotypes)
{
    const auto texts = [](const QString& kind) {
        QStringList shown;
        for (const platform::FileDialogFilter& filter : Filters(kind))
            shown << filter.DisplayText();
        return shown;
    };
    EXPECT_EQ(texts(kFirmware), QStringList({"Firmware Files (*.hex;*.bin;*.pac)", "All Files (*.*)"}));
    EXPECT_EQ(texts(kSpiFirmware), QStringList({"SPI Firmware Files (*.bin)", "All Files (*.*)"}));
    EXPECT_EQ(texts(kFont), QStringList({"Font Files (*.hvf)", "All Files (*.*)"}));
    EXPECT_EQ(texts(kLogotype), QStringList({"Logotype Files (*.logo;*.prn;*.hvl)"}));
    EXPECT_EQ(texts(kRawData), QStringList({"Raw Data Files (*.*)"}));
}

TEST(UploadKindsTest, ButtonsFollowTheKindTheSelfTestAbilityAndTheFamily)
{
    const struct {
        QString kind;
        bool canSelfTest;
        int32_t family;
        bool eraseVisible;
        const char* eraseCaption;
        bool viewVisible;
        const char* viewCaption;
    } cases[] = {
        {kFirmware, true, 4, true, "&Print Self Test Page", true, "Show &Current Firmware"},
        {kFirmware, true, 11, true, "&Print Config Page", true, "Show &Current Firmware"},
        {kFirmware, false, 11, false, "", true, "Show &Current Firmware"},
        {kSpiFirmware, true, 11, true, "&Print Self Test Page", false, ""},
        {kSpiFirmware, false, 4, false, "", false, ""},
        {kFont, false, 0, true, "&Erase all Fonts", false, ""},
        {kLogotype, false, 0, true, "&Erase all Logotypes", true, "&View Logotype..."},
        {kRawData, true, 11, false, "", false, ""},
    };
    for (const auto& c : cases) {
        const Buttons shown = ButtonsFor(c.kind, c.canSelfTest, c.family);
        const std::string label = c.kind.toStdString() + " " + std::to_string(c.family);
        EXPECT_EQ(shown.eraseVisible, c.eraseVisible) << label;
        EXPECT_EQ(shown.eraseCaption, QString::fromLatin1(c.eraseCaption)) << label;
        EXPECT_EQ(shown.viewVisible, c.viewVisible) << label;
        EXPECT_EQ(shown.viewCaption, QString::fromLatin1(c.viewCaption)) << label;
    }
}
