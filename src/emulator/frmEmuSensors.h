#pragma once
// The sensors dialog: puts the window's emulated printer into the sensors,
// errors, one-time error and head temperature the user chooses.

#include "EmuConditions.h"

#include <QDialog>

#include <map>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class clsEmulator;

class frmEmuSensors final : public QDialog {
    Q_OBJECT
public:
    frmEmuSensors(clsEmulator& emulator, QWidget* parent = nullptr);

    // By error code.
    std::map<int32_t, QCheckBox*> ChkErrors;
    QRadioButton* optNoOneTime;
    // By error code.
    std::map<int32_t, QRadioButton*> optOneTime;
    // By sensor bit.
    std::map<int32_t, QCheckBox*> ChkSensors;
    QLineEdit* txtTemp;
    QPushButton* cmdAccept;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void LinkBoxes(QCheckBox* changed, QCheckBox* mirror);
    // Leaving the temperature box: false keeps the focus there.
    bool txtTemp_Validate();
    void cmdAccept_Click();

    clsEmulator& m_emulator;
    bool m_ready = false;
};
