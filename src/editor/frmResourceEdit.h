#pragma once
// The dialog that makes a resource from a file the user chooses, or changes
// a resource's name, description, source file and activation command.

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class clsSingleStoredFileByt;

class frmResourceEdit final : public QDialog {
    Q_OBJECT
public:
    explicit frmResourceEdit(QWidget* parent = nullptr);
    ~frmResourceEdit() override;

    // Asks for a file first, then shows the dialog. The new record, or null
    // with cancel set when the user cancelled.
    std::shared_ptr<clsSingleStoredFileByt> AddResource(bool& cancel);
    // Shows the dialog over the record, which it changes in place; cancel is
    // set when the user cancelled. The record comes back.
    std::shared_ptr<clsSingleStoredFileByt> EditResource(std::shared_ptr<clsSingleStoredFileByt> record, bool& cancel);

    QLabel* lblResName;
    QLineEdit* txtResName;
    QLabel* lblResDesc;
    QPlainTextEdit* txtResDesc;
    QLabel* Label1;
    QLineEdit* txtFileName;
    QPushButton* cmdSelectFile;
    QLabel* Label2;
    QLineEdit* txtActivationCommand;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    // Shows the record's fields; each field writes itself back as it changes.
    void Fill();
    void cmdSelectFile_Click();
    void cmdOK_Click();
    void txtResDesc_Change();

    std::shared_ptr<clsSingleStoredFileByt> m_record;
    bool m_loaded = false;
};
