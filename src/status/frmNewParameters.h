#pragma once
// The profile-driven parameter window: the parameters of the current printer's
// parameter profile, their editors on three tabs, the parameter sets, the
// commands into the active script, the set files and the batch export, with
// each outcome on a coloured status bar.

#include "ExchangeDialog.h"
#include "ParameterCommands.h"
#include "ParameterEditing.h"
#include "ParameterProfile.h"
#include "ParameterSession.h"

#include <QList>
#include <QPalette>

#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStatusBar;
class QTimer;
class clsPrinter;

class frmNewParameters final : public ExchangeDialog {
    Q_OBJECT
public:
    // The text control of the active script window; null when there is none.
    using ActiveScript = std::function<QPlainTextEdit*()>;

    frmNewParameters(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer, ActiveScript activeScript,
                     int32_t openEditWindows, QWidget* parent = nullptr);
    ~frmNewParameters() override;

    const ParameterProfile& Profile() const { return m_profile; }
    ParameterValueTable& Values() { return m_values; }
    bool EnforceLimits() const { return m_editing.EnforceLimits; }
    // The parameter of the selected list entry; -1 when none is selected.
    int32_t SelectedParameter() const;

    // Refreshes the editors of the selected parameter from the working values;
    // Force rewrites the boxes even where they already show the value.
    void UpdateValues(bool Force);
    void DisableUpdate() { m_updateDisabled = true; }
    void EnableUpdate() { m_updateDisabled = false; }
    void HideBallons();
    // Paints the status bar, which turns back to "Ready." five seconds later.
    void ShowStatusColour(int32_t Colour);
    void SetStatusText(const QString& text);
    QString StatusText() const;

    void FileIndex_Click(int32_t index);
    void MnuInsert_Click(int32_t index);
    // Shows one of the hidden menus as a pop-up and runs the item chosen.
    void ShowPopup(QMenu* menu);

    QListWidget* lstParameterList;
    QList<QAbstractButton*> TabStrips;
    QStackedWidget* TabFrames;
    QLabel* lblValue16;
    QLineEdit* txtValue;
    QComboBox* cmbUnits;
    QLabel* lblByteValue;
    QLineEdit* txtByteValue;
    QListWidget* lstList;
    QLabel* Label2;
    QComboBox* cmbBinary;
    // 0 "Off", 1 "On".
    QList<QRadioButton*> optBinaryState;
    QLabel* Label1;
    QPlainTextEdit* txtDesc;
    QLabel* lblResultingText;
    QLabel* lblresultingvalue;
    QLabel* lblParmSet;
    QComboBox* cmbSets;
    QGroupBox* frameParametersettings;
    QPushButton* cmdRetrieveAll;
    QPushButton* cmdRetrieveOne;
    QPushButton* cmdUploadAll;
    QPushButton* cmdUploadOne;
    QPushButton* cmdStoreValues;
    QPushButton* CmdPrintSlip;
    QPushButton* cmdSetOneDefault;
    QPushButton* cmdInsert;
    QPushButton* cmdInsertOne;
    QPushButton* CmdClose;
    QStatusBar* StatusBar1;
    QTimer* TimerStTimer;
    // 1 "&Insert Options", 2 "&Upload One Options", 3 "&Default Options": pop-up menus only.
    QList<QMenu*> Mnu;
    QList<QAction*> FileIndex;
    QList<QAction*> MnuInsert;
    QList<QAction*> MnuUpload1;
    QList<QAction*> MnuDef;

    // The tips now standing on the value box and on the byte box.
    bool ValueBalloonShown = false;
    bool ByteBalloonShown = false;
    Balloon ValueBalloon;
    Balloon ByteBalloon;

protected:
    void SetControlsEnabled(bool enabled) override;
    void done(int result) override;

private:
    void BuildControls();
    void BuildMenus();
    void Load(const QString& profileText);
    void lstParameterList_Click();
    void TabStrips_Click(int32_t index);
    void SelectTab(int32_t index);
    int32_t SelectedTab() const;
    int32_t SelectedUnit() const;
    void txtValue_Change();
    void txtByteValue_Change();
    void BoxLeft(QWidget* box, QWidget* next);
    void cmbUnits_Click();
    void lstList_Click(int row);
    void cmbBinary_Click();
    void optBinaryState_Click(int32_t index);
    void cmbSets_Click();
    void ShowBalloon(QLineEdit* box, const Balloon& balloon);
    void TimerStTimer_Timer();
    void cmdInsertOne_Click();
    void Insert(const ParameterCommands::ScriptText& text);
    void SaveSetFile();
    void OpenSetFile();
    void AppendSets(const QList<SetDefinition>& sets);
    void ExportBatchFile();

    std::shared_ptr<clsPrinter> m_printer;
    ActiveScript m_activeScript;
    ParameterProfile m_profile;
    ParameterValueTable m_values{};
    ParameterEditing m_editing{m_profile, m_values};
    QWidget* m_commands = nullptr;
    QPalette m_defaultStatusPalette;
    int16_t m_lastParameter = -1;
    int16_t m_visibleTab = 0;
    bool m_updateDisabled = false;

    // The printer exchanges behind the buttons and menus (frmNewParametersExchange.cpp).
    void ConnectExchanges();
    void FirstShown() override;
    void cmdRetrieveAll_Click();
    void cmdRetrieveOne_Click();
    void cmdUploadAll_Click();
    void cmdUploadOne_Click();
    void MnuUpload1_Click(int32_t index);
    void cmdStoreValues_Click();
    void CmdPrintSlip_Click();
    void cmdSetOneDefault_Click();
    void MnuDef_Click(int32_t index);
    void ShowReport(const StatusReport& report);
    ParameterSession m_session{Connection(), m_profile, m_values};
};
