#include "Startup.h"

#include "comm/CaptureNote.h"
#include "comm/clsCommuncation.h"
#include "core/SaveLeftovers.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "emulator/clsEmulator.h"
#include "emulator/clsEmulatorSettings.h"
#include "mainwindow/PanelLog.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "printer/clsPrinter.h"
#include "printer/mdlPrinterDecFunctions.h"

#include <cstdio>

namespace Startup {

void BindSettings(SettingsNode& settings, const QString& branchPath)
{
    settings.SettingsObject(Globals()->objXMLSettings);
    settings.setSettingsXPath(branchPath);
    settings.setSettingsFileName(mdlGeneral::SettingsFilePath());
    settings.LoadAllSettings();
}

void WriteWelcome()
{
    const QString rule(66, QLatin1Char('-'));
    platform::DebugOutput(rule);
    platform::DebugOutput(QStringLiteral("Welcome To Quorvel. Code Control Start ") +
                          clsGlobalObjects::FormattedApplicationVersion());
    platform::DebugOutput(rule);
}

bool PrepareCore(const QStringList& arguments, clsCommuncation& connection, StartupCommandLine& commandLine,
                 bool& bolSettingFileWasJustCreated)
{
    CreateGlobals();
    platform::DebugOutput(QStringLiteral("Globals Created."));

    clsGlobalObjects& globals = *Globals();
    const QString configuration = mdlGeneral::GetConfigurationFolder();
    globals.UtilibarPath = configuration + QStringLiteral("Utilibar");
    globals.AliasPath = configuration + QStringLiteral("Port Aliases");
    platform::DebugOutput(QStringLiteral("Global Directories and help file setup complete."));

    commandLine = StartupCommandLine::Parse(arguments);
    for (const QString& ignored : std::as_const(commandLine.Ignored))
        std::fprintf(stderr, "Quorvel: %s\n", qUtf8Printable(ignored));
    if (!commandLine.RunRefusal.isEmpty()) {
        std::fprintf(stderr, "Quorvel: %s\n", qUtf8Printable(commandLine.RunRefusal));
        return false;
    }
    if (commandLine.Debug)
        globals.Setup_DebugChecked(QStringLiteral("-DEBUG"));
    platform::DebugOutput(QStringLiteral("Command line parsing complete."));

    // A save cut short by a kill leaves its temporary file beside the file it was to replace.
    SaveLeftovers::Remove({mdlGeneral::SettingsFilePath(), clsEmulator::StateFilePath()}, QDateTime::currentDateTime());
    if (!mdlGeneral::LoadSettings(bolSettingFileWasJustCreated, false))
        return false;
    // A capture cut short by a kill leaves what it took in its temporary: the user learns where.
    for (const QString& leftover : CaptureNote::TakeLeftovers(configuration))
        platform::MsgBox(leftover, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    platform::DebugOutput(QStringLiteral("Settings Presence Established."));

    connection.SettingsObject(globals.objXMLSettings);
    BindSettings(*connection.CommSettings, QStringLiteral("/Quorvel/commsettings"));
    // A newcomer's first transmission prints on the emulator, with no hardware to set up.
    if (bolSettingFileWasJustCreated)
        connection.CommSettings->TransmitPort = clsCommuncation::kEmulationMode;
    globals.objCommSettings = connection.CommSettings;
    connection.DetectableDescriptions = [] {
        QList<DetectableDescription> descriptions;
        for (const auto& printer : Globals()->objPrinters)
            if (printer->CanDetect())
                descriptions.append({printer->PrinterGUID(), printer->DetectMode(), printer->DetectReply()});
        return descriptions;
    };
    connection.SelectPrinterProfile = mdlPrinterDecFunctions::SetCurrentPrinterByGUID;
    globals.objSettings = std::make_shared<clsSettings>();
    BindSettings(*globals.objSettings, QStringLiteral("/Quorvel/generalsettings"));
    globals.objEMUsettings = std::make_shared<clsEmulatorSettings>();
    BindSettings(*globals.objEMUsettings, QStringLiteral("/Quorvel/emulatorsettings"));
    platform::DebugOutput(QStringLiteral("All settings loaded."));
    return true;
}

void AppendStartupLog(const QString& logFile, const QDateTime& now, bool debugMode)
{
    QString header =
        QStringLiteral("Quorvel Log - Version %1\r\nSession Start %2\r\n")
            .arg(clsGlobalObjects::FormattedApplicationVersion(), now.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")));
    if (debugMode)
        header += QStringLiteral("Debug Mode Enabled\r\n");
    header += QStringLiteral("\r\n");
    PanelLog(logFile).Append(header, false);
}

} // namespace Startup
