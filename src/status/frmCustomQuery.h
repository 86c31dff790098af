#pragma once
// The custom enquiry dialog: one enquiry typed in the script notation, checked
// by the interpreter before it is accepted.

#include <QDialog>

class QLineEdit;
class QPushButton;
class clsPrinter;

class frmCustomQuery final : public QDialog {
    Q_OBJECT
public:
    frmCustomQuery(clsPrinter* printer, QWidget* parent = nullptr);

    // The accepted text with its colons written as bytes; empty and cancelled
    // set when the user gave up.
    QString CustomQuery(bool& cancelled);

    QLineEdit* txtQuery;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void cmdOK_Click();

    clsPrinter* m_printer;
};
