#include "clsRegistryInterface.h"

bool clsRegistryInterface::CheckSettings(const clsSettingsContainer& /*objSettingsContainer*/,
                                         bool /*bolIgnoreDontAskMigrateSetting*/, bool /*bolSettingFileWasJustCreated*/)
{
    return false;
}
