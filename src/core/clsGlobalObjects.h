#pragma once
// The program-wide object registry: the long-lived services and program-wide
// values, reached through Globals().

#include "ErrorRecordSources.h"
#include "RunningCopies.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

#include <pugixml.hpp>

class clsCommuncationSettings;
class clsEmulatorSettings;
class clsError;
class clsMainWindowServices;
class clsPrinter;
class clsSaveLoadManager;
class PrinterEvents;
class clsScriptProcessor;
class clsSettings;
class clsUtititles;
class colCommands;
class colEdit;

// The four settings references handed to code that works on all settings at once.
struct clsSettingsContainer {
    std::shared_ptr<clsSettings> objSettings;
    std::shared_ptr<clsEmulatorSettings> objEMUsettings;
    std::shared_ptr<clsCommuncationSettings> objCommSettings;
    std::shared_ptr<pugi::xml_document> objXMLSettings;
};

// The open documents and the values of an error record come from the subsystems
// that hold them, which the composition knows.
class clsGlobalObjects final : public ErrorRecordSources {
public:
    clsGlobalObjects();
    ~clsGlobalObjects() override;
    clsGlobalObjects(const clsGlobalObjects&) = delete;
    clsGlobalObjects& operator=(const clsGlobalObjects&) = delete;

    std::shared_ptr<clsSettings> objSettings;
    std::shared_ptr<clsEmulatorSettings> objEMUsettings;
    std::shared_ptr<clsCommuncationSettings> objCommSettings;
    // The one settings document; reloading resets it in place, so every store follows.
    std::shared_ptr<pugi::xml_document> objXMLSettings;
    std::shared_ptr<colEdit> objEditWindows;
    // Every document file operation goes through it.
    std::shared_ptr<clsSaveLoadManager> objSaveLoadManager;
    std::shared_ptr<clsError> objError;
    // The listed printer profiles, in the order of the printer menu.
    QList<std::shared_ptr<clsPrinter>> objPrinters;
    // Replaced, never changed in place, when another printer is selected.
    std::shared_ptr<clsPrinter> objCurrentPrinter;
    // The current printer's editor commands.
    std::shared_ptr<colCommands> objCommands;
    std::shared_ptr<PrinterEvents> objPrinterEvents;
    // The shared interpreter; the main window takes it when it loads.
    std::shared_ptr<clsScriptProcessor> objScriptProcessor;
    std::shared_ptr<clsUtititles> Utilities;
    // Set by the main window while it is loaded; not owned.
    clsMainWindowServices* objMainWindow = nullptr;
    // The running copies and updaters; filled and emptied by the main window's message handling.
    RunningCopies objQuorvels;

    clsSettingsContainer SettingsContainer() const;
    int32_t ProcessID() const { return m_processId; }
    // This copy's identifier among the running copies (its main window's handle);
    // 0 until the main window has loaded, then sent with every message to other copies.
    int32_t MasterHwnd = 0;
    bool IsBetaVersion() const { return false; }
    // major.minor, and .revision only when the revision is not 0.
    static QString FormattedApplicationVersion();
    bool DebugChecked() const { return m_debugChecked; }
    // Switches debugging mode on when the text holds "-DEBUG"; never switches it off.
    void Setup_DebugChecked(const QString& commandLine);
    QString UtilibarPath;
    QString AliasPath;
    // The formatter's conversion for received data shown as text: 14 with high ASCII, else 8.
    int32_t ASCIIFormatID() const;

    std::optional<QString> LoadedPrinterGUID() const override;
    std::optional<QString> TransmitPort() const override;
    std::optional<QList<RecoveryDocument>> OpenDocuments() const override;
    // The documents with changes not yet saved, as their recovery copies keep them.
    QList<RecoveryDocument> UnsavedDocuments() const;

private:
    int32_t m_processId = 0;
    bool m_debugChecked = false;
};

// The registry while the program runs; null before start-up and after shutdown.
clsGlobalObjects* Globals();
// Installs the registry that Globals() returns (null to remove it); only the
// composition, which creates and releases the registry, calls it.
void InstallGlobals(clsGlobalObjects* registry);
// Creates the registry; a failure tells the user and ends the program.
void CreateGlobals();
void ReleaseGlobals();

// Version text of any version numbers (used by FormattedApplicationVersion).
QString FormatVersion(int major, int minor, int revision);
