#pragma once
// The emulator window's and the emulated printer's settings: highlight of the
// selected command, progress pane, retained printouts, and the printer's
// hardware tag, memory sizes and sensed paper width, kept in "/Quorvel/emulatorsettings".

#include "core/SettingsNode.h"

class clsEmulatorSettings final : public SettingsNode {
public:
    // Declared in the order in which LoadAllSettings reads them.
    LongSetting SensedWidth{*this, "SensedWidth", 72}; // mm
    LongSetting FreeLogo{*this, "FreeLogo", 130816};   // bytes
    LongSetting FreeFont{*this, "FreeFont", 130944};   // bytes
    LongSetting FreeRam{*this, "FreeRam", 111847};     // bytes
    TextSetting HardwareTag{*this, "HardwareTag", QStringLiteral("tagMODEL:MRX 4730;HWT:558201D;PCA:558201-H;")};
    BooleanSetting ShowProgress{*this, "ShowProgress", true};
    TextSetting SelectedProfile{*this, "SelectedProfile", QStringLiteral("MRX 4730 Kiosk Printer")};
    // Twips; the default is 100 pixels of a 96 dpi screen.
    LongSetting ProgressHeight{*this, "ProgressHeight", 1500};
    ByteSetting AlphaLevel{*this, "AlphaLevel", 64};
    LongSetting Color{*this, "Color", 0x00FF00}; // Windows RGB: green
    BooleanSetting DrawBox{*this, "DrawBox", true};
    // Held to 1..99 when loaded; a value written here is stored as given.
    LongSetting PrintsRetained{*this, "PrintsRetained", 5};

private:
    void LoadOwnerSettings() override;
};
