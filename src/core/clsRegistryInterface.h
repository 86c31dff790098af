#pragma once
// The migration of settings that earlier versions kept outside the settings
// file. Those versions never ran on this system, so there is nothing to
// migrate and nothing is ever asked.

struct clsSettingsContainer;

class clsRegistryInterface final {
public:
    // True while old settings remain to be migrated (after asking the user
    // whether to migrate them); the Options window's migration button is
    // enabled exactly then.
    static bool CheckSettings(const clsSettingsContainer& objSettingsContainer, bool bolIgnoreDontAskMigrateSetting,
                              bool bolSettingFileWasJustCreated);
};
