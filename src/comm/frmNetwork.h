#pragma once
// The window in which the user gives the address and port of a TCP/IP printer.

#include "NetworkEntry.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmNetwork final : public QDialog {
    Q_OBJECT
public:
    frmNetwork(clsCommuncation& connection, clsSettings& settings, QWidget* parent = nullptr);

    // These work on any address box, port box and status label, so that other
    // windows can offer the same entry on their own controls.
    void SetupBoxes(QComboBox* address, QLineEdit* port);
    bool Validate(QComboBox* address, QLineEdit* port);
    void Ping(QComboBox* address, QLabel* status);

    QComboBox* cmbAddress;
    QLineEdit* txtPort;
    QPushButton* cmdPing;
    QLabel* lblPing;
    QLabel* picPing;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click();
    // The window's own list follows the stored one, keeping what is typed.
    void ShowRecentAddresses();

    NetworkEntry m_entry;
};
