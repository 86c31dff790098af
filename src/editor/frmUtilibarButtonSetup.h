#pragma once
// Sets up the name and, for kinds with icons, the icon of an accessory script
// by rewriting its pragma lines; the script changes only when the user
// confirms with OK.

#include "editor/ButtonSetupScript.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmEdit;

class frmUtilibarButtonSetup final : public QDialog {
    Q_OBJECT
public:
    explicit frmUtilibarButtonSetup(QWidget* parent = nullptr);

    // Shows the dialog for an accessory's script window: 0 after OK, 4097 otherwise.
    int32_t Go(frmEdit& editor);

    QGroupBox* fraSetup;
    QLabel* lblButtonName;
    QLineEdit* txtName;
    QPushButton* cmdDefault;
    QLabel* lblIcon;
    QLabel* picIcon;
    QLabel* lblNoIcon;
    QLabel* lblIconDynamic;
    QLabel* lblBadIcon;
    QPushButton* cmdSelectIcon;
    QPushButton* cmdRemoveIcon;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void ShowName();
    void ShowIcon();
    void CommitName();
    void cmdDefault_Click();
    void cmdSelectIcon_Click();
    void cmdRemoveIcon_Click();

    frmEdit* m_editor = nullptr;
    // The script as the dialog changes it; it goes back to the window on OK.
    std::unique_ptr<ButtonSetupScript> m_script;
};
