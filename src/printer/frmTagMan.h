#pragma once
// The hardware tag manager: writes or deletes a tag in a kiosk printer's
// firmware or bootware tag area, or puts the command into the active script,
// remembering the access key of each kind.

#include "printer/TagCommand.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class clsCommuncation;
class clsSettings;

class frmTagMan final : public QDialog {
    Q_OBJECT
public:
    // insertIntoEditor puts script text into the active editor window; false when none is active.
    frmTagMan(clsCommuncation& connection, clsSettings& settings, std::function<bool(const QString&)> insertIntoEditor,
              QWidget* parent = nullptr);

    QGroupBox* fraTag;
    QRadioButton* OptFW;
    QRadioButton* optBW;
    QLineEdit* txtKey;
    QLineEdit* txtData;
    QCheckBox* chkInsert;
    QPushButton* cmdWrite;
    QPushButton* cmdDelete;
    QPushButton* cmdExit;

private:
    void ShowKey();
    void txtKey_Change(const QString& key);
    void Run(TagCommand::Kind kind);

    clsCommuncation& m_connection;
    clsSettings& m_settings;
    std::function<bool(const QString&)> m_insertIntoEditor;
};
