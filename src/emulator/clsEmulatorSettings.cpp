#include "clsEmulatorSettings.h"

#include <algorithm>

void clsEmulatorSettings::LoadOwnerSettings()
{
    // Through Load, not the writer: loading never stores.
    PrintsRetained.Load(SettingForms::Long::ToText(std::clamp<int32_t>(PrintsRetained, 1, 99)));
}
