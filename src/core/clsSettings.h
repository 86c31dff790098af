#pragma once
// The general settings: window placement, panels, fonts, tabs, last folders and
// the other program-wide choices, kept in "/Quorvel/generalsettings".

#include "SettingsNode.h"

#include <QStringList>

class clsSettings final : public SettingsNode {
public:
    clsSettings();

    // Declared in the order in which LoadAllSettings reads them.
    TextSetting LastOpenPath;
    FlagSetting LogWindow{*this, "LogWindow", false};
    IntegerSetting ReturnData{*this, "ReturnData", 7};
    BooleanSetting UseRecentFilesList{*this, "UseRecentFilesList", true};
    ByteSetting UploadFileType{*this, "UploadFileType", 0};
    IntegerSetting PrinterTypeIndex{*this, "PrinterTypeIndex", 1};
    FlagSetting CategorizeCommands{*this, "CategorizeCommands", true};
    FlagSetting CommandDialogOnTop{*this, "CommandDialogOnTop", true};
    FlagSetting UseNewline{*this, "UseNewline", false};
    SingleSetting Percent{*this, "Percent", 26.0f};
    TextSetting PrinterWidth{*this, "PrinterWidth", QStringLiteral("80")};
    FlagSetting InsertBreak{*this, "InsertBreak", true};
    TextSetting PrinterType{*this, "PrinterType", QString()};
    FlagSetting CompatibleMode{*this, "CompatibleMode", false};
    FlagSetting NewDocOnStartup{*this, "NewDocOnStartup", true};
    FlagSetting AutoSave{*this, "AutoSave", false};
    FlagSetting ShowCommandWindow{*this, "ShowCommandWindow", true};
    FlagSetting ShowPollWindow{*this, "ShowPollWindow", true};
    FlagSetting ShowSpaces{*this, "ShowSpaces", false};
    FlagSetting EmulationMode{*this, "EmulationMode", false};
    FlagSetting ShowPortStatus{*this, "ShowPortStatus", true, SettingField::NotCloned};
    LongSetting SelectedPortStatusTab{*this, "SelectedPortStatusTab", 0};
    LongSetting BMPExport{*this, "BMPExport", 0};
    LongSetting SizeOfReturnDataWindow{*this, "SizeOfReturnDataWindow", 2110};
    LongSetting SendBadCommands{*this, "SendBadCommands", 0};
    TextSetting LastIP{*this, "LastIP", QString()};
    TextSetting LastPort{*this, "LastPort", QString()};
    TextSetting EditFontName{*this, "EditFontName", QStringLiteral("Courier New")};
    LongSetting EditFontSize{*this, "EditFontSize", 10};
    FlagSetting EditFontBold{*this, "EditFontBold", false};
    FlagSetting EditFontItalic{*this, "EditFontItalic", false};
    LongSetting EditFontCharset{*this, "EditFontCharset", 255};
    LongSetting MDITop{*this, "MDITop", 0};
    LongSetting MDILeft{*this, "MDILeft", 0};
    LongSetting MDIWidth{*this, "MDIWidth", 10485};
    LongSetting MDIHeight{*this, "MDIHeight", 10485};
    LongSetting MDIWindowState{*this, "MDIWindowState", WindowStateMaximized};
    FlagSetting DontAskMigrate{*this, "DontAskMigrate", false};
    TextSetting FWKey{*this, "FWKey", QString()};
    TextSetting BWKey{*this, "BWKey", QString()};
    FlagSetting ForceUSBSerial{*this, "ForceUSBSerial", false};
    LongSetting RDPLimit{*this, "RDPLimit", 0};
    BooleanSetting SupressHWW{*this, "SupressHWW", false};
    BooleanSetting MaximizeNew{*this, "MaximizeNew", true};
    BooleanSetting Timestamp{*this, "Timestamp", false};
    LongSetting LastImportOption{*this, "LastImportOption", 0};
    BooleanSetting MaximizedTabsOnly{*this, "MaximizedTabsOnly", false};
    BooleanSetting UseTabs{*this, "UseTabs", true};
    BooleanSetting CreateNewInstance{*this, "CreateNewInstance", true};
    LongSetting HidePorts{*this, "HidePorts", 0};
    LongSetting PAAddAdvanced{*this, "PAAddAdvanced", 0};
    BooleanSetting ShowWorkspaceButtons{*this, "ShowWorkspaceButtons", false};
    LongSetting RDPBkgColor{*this, "RDPBkgColor", int32_t(0x80000018u)}; // the system's info background
    BooleanSetting RunSelection{*this, "RunSelection", false};
    BooleanSetting ShowHighASCII{*this, "ShowHighASCII", false};
    FlagSetting ShowUtilibar{*this, "ShowUtilibarB", true, SettingField::LoadedByOwner};
    // The PVS-Series printers' scan unlock sequence, as hexadecimal bytes; the
    // printer's maker gives it, and without it there is no stepped sensor scan.
    TextSetting PVSScanUnlock{*this, "PVSScanUnlock", QString()};
    TextSetting LastSavePath{*this, "LastSavePath", QString(), SettingField::NotStored};
    TextSetting LastOpenFile;

    // Window states as stored in MDIWindowState.
    static constexpr int32_t WindowStateNormal = 0;
    static constexpr int32_t WindowStateMinimized = 1;
    static constexpr int32_t WindowStateMaximized = 2;

    // Copies every setting but ShowPortStatus into the target through its writers;
    // with bolWriteSettings each changed value is stored at once.
    void Clone(clsSettings& objSettingsObject, bool bolWriteSettings) const;

    // Replaces the list element at strXPath with one strElementName child per item
    // and writes the file; bolSave becomes True when the list element was new.
    void SaveMRU(const QString& strXPath, const QString& strRootName, const QString& strElementName,
                 const QStringList& objList, bool& bolSave);
    // Appends the texts of the list element's children to objList.
    void LoadMRU(const QString& strXPath, QStringList& objList) const;

private:
    void LoadOwnerSettings() override;
};
