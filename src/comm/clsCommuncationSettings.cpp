#include "clsCommuncationSettings.h"

#include "core/SettingsFile.h"

clsCommuncationSettings::clsCommuncationSettings()
    : LogDirectory(*this, "LogDirectory", mdlGeneral::GetConfigurationFolder() + QStringLiteral("Logs"))
{
}
