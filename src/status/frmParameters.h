#pragma once
// The fixed-table parameter window of the older kiosk printers: the parameter
// list, the value editors, the defaults, the transfers and the settings files.

#include "ExchangeDialog.h"
#include "FixedParameterState.h"

#include <QList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class clsPrinter;

class frmParameters final : public ExchangeDialog {
    Q_OBJECT
public:
    // Puts a command at the caret of the active script window; false when there is none.
    using ScriptInsert = std::function<bool(const QString& command)>;

    frmParameters(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer, const QString& printerName,
                  ScriptInsert insert, QWidget* parent = nullptr);

    const FixedParameterState& State() const { return m_state; }
    // The index of the value list's first entry carrying the data; 0 when none does.
    int32_t FindByItemData(int32_t itemData) const;

    QListWidget* lstParams;
    QCheckBox* chk6800NewFirmware;
    QLabel* lblCurrentValue;
    QLineEdit* txtNewValue;
    QComboBox* cboNewValue;
    QGroupBox* frameNewValue;
    QList<QCheckBox*> chkBit;
    QPushButton* cmdUploadAll;
    QPushButton* cmdRetrieveAll;
    QPushButton* cmdSetOneDefault;
    QPushButton* cmdSetAllDefault;
    QPushButton* cmdInsert;
    QPushButton* cmdExportAsFile;
    QList<QAction*> fileIndex;

protected:
    void SetControlsEnabled(bool enabled) override;

private:
    void Load();
    int32_t Selected() const;
    void Load6800_ListBox(bool oldFirmware);
    // Shows the selected parameter in the editors.
    void lstParams_Click();
    void Change6800NewValues(int32_t number);
    void cboNewValue_Click(int index);
    void chkBit_Click(int bit);
    void txtNewValue_Validate();
    void ShowBits(int32_t number);
    void ShowByte(int32_t number);
    void cmdSetOneDefault_Click();
    void cmdInsert_Click();
    void cmdRetrieveAll_Click();
    void cmdUploadAll_Click();
    void cmdExportAsFile_Click();
    void SaveSettingsFile();
    void OpenSettingsFile();
    void ShowFileCaption(const QString& fileName);

    std::shared_ptr<clsPrinter> m_printer;
    QString m_printerName;
    ScriptInsert m_insert;
    FixedParameterState m_state;
    bool m_family = false;
    // Set while the window itself fills its editors.
    bool m_filling = false;
    bool m_validating = false;
};
