#include "clsGlobalObjects.h"

#include "clsSettings.h"
#include "platform/DebugOutput.h"

namespace {
clsGlobalObjects* g_registry = nullptr;
} // namespace

clsGlobalObjects* Globals() { return g_registry; }

void InstallGlobals(clsGlobalObjects* registry) { g_registry = registry; }

clsSettingsContainer clsGlobalObjects::SettingsContainer() const
{
    return {objSettings, objEMUsettings, objCommSettings, objXMLSettings};
}

QString FormatVersion(int major, int minor, int revision)
{
    QString text = QStringLiteral("%1.%2").arg(major).arg(minor);
    if (revision != 0)
        text += QStringLiteral(".%1").arg(revision);
    return text;
}

QString clsGlobalObjects::FormattedApplicationVersion()
{
    return FormatVersion(QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_REVISION);
}

void clsGlobalObjects::Setup_DebugChecked(const QString& commandLine)
{
    if (!commandLine.contains(QLatin1String("-DEBUG")))
        return;
    m_debugChecked = true;
    platform::SetTraceEnabled(true);
}

int32_t clsGlobalObjects::ASCIIFormatID() const { return objSettings && objSettings->ShowHighASCII() ? 14 : 8; }
