#pragma once
// The UI Options page: editor, tab, panel and return-data choices and the display font.

#include "options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsSettings;
template <typename Form> class SettingValue;

class OptionsUiPage final : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsUiPage(OptionsContext& context, QWidget* parent = nullptr);

    void Fill() override;
    void Closing() override;

    QCheckBox* chkCreateNewInstance;
    QCheckBox* chkUseRecentFilesList;
    QGroupBox* FraUtilibarOptions;
    QCheckBox* chkShowUtlitBar;
    QLabel* lblToManage;
    QGroupBox* fraScriptWindowOptions;
    QCheckBox* chkExecuteOnly;
    QCheckBox* chkShowWorkspaceButtons;
    QPushButton* cmdFontSelect;
    QCheckBox* chkShowTabs;
    QCheckBox* chkEnableScript;
    QCheckBox* chkMaximizeNew;
    QCheckBox* chkUseNewline;
    QCheckBox* chkInsertBreak;
    QCheckBox* chkNewDocOnStartup;
    QCheckBox* chkautosave;
    QGroupBox* Frame2;
    QCheckBox* chkLogWindow;
    QCheckBox* chkAddTimestamps;
    QCheckBox* chkShowHigh;
    QComboBox* CmbReturnDataFormat;
    QLabel* lblLimitReturn;
    QLineEdit* txtRDPLimit;
    QLabel* lblBytes;

private:
    clsSettings& Settings() const;
    // Stores the box's state in the setting, with nothing else to do.
    template <typename Form> void StoreTicked(QCheckBox* box, SettingValue<Form> clsSettings::*setting);

    void chkUseRecentFilesList_Click(bool ticked);
    void chkShowUtlitBar_Click(bool ticked);
    void chkShowWorkspaceButtons_Click(bool ticked);
    void chkEnableScript_Click(bool ticked);
    void chkShowTabs_Click(bool ticked);
    void chkShowHigh_Click(bool ticked);
    void CmbReturnDataFormat_Click(int index);
    void txtRDPLimit_Change(const QString& text);
    void cmdFontSelect_Click();
};
