#pragma once
// Sets up the name and, for kinds with icons, the icon of an accessory script
// by rewriting its pragma lines; the script changes only when the user
// confirms with OK.

#include "accessory/PragmaLines.h"

#include <QDialog>
#include <QImage>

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
    void ReadIcon();
    // Adds a chosen icon to the script's resources and drops the one it replaced.
    void ApplyIcon();

    frmEdit* m_editor = nullptr;
    QString m_script;
    QString m_defaultName;
    PragmaTextLocation m_name;
    PragmaIconLocation m_icon;
    QImage m_picture;
    // A chosen icon file that becomes a resource on OK.
    QByteArray m_newIcon;
    QString m_newIconFile;
    // The resource of the icon line when the dialog opened.
    QString m_initialResource;
};
