#pragma once
// Chooses the file name of a new accessory script in its kind's folder,
// refusing names that are no plain file names and offering to replace a
// loaded script of the same file.

#include <QDialog>

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class AccessoryWindow;
class clsREOManager;
class clsREOManagerEntry;

class frmManageREOObjects final : public QDialog {
    Q_OBJECT
public:
    explicit frmManageREOObjects(QWidget* parent = nullptr);

    void SetREOManager(clsREOManager& manager);
    // Fills the window for the kind.
    void SetDefaultType(clsREOManagerEntry& entry);
    // 0: choosing a new script's name (the kind is fixed); 1: managing a kind.
    void ConfigureFor(int32_t mode);
    // 0 after OK, with the window's Filename in the kind's folder; 4097 otherwise.
    int32_t Go(AccessoryWindow& window);

    QGroupBox* fraCreateNewFrame;
    QComboBox* cmbEntries;
    QLineEdit* txtSourceFolder;
    QPushButton* cmdGoto;
    QTreeWidget* lstObject;
    QLineEdit* txtNewFileName;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void cmdOK_Click();
    // The name as typed, with ".qvc" when it has none.
    QString CompletedName() const;

    clsREOManager* m_manager = nullptr;
    clsREOManagerEntry* m_entry = nullptr;
    int32_t m_mode = 0;
};
