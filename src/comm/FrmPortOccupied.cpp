#include "FrmPortOccupied.h"

#include "PortOccupiedQuestion.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FrmPortOccupied::FrmPortOccupied(const QString& portText, const QString& printerName, QWidget* parent)
    : QDialog(parent),
      txtPortName(new QLineEdit(portText, this)),
      txtPrinterName(new QLineEdit(printerName, this)),
      lblExplaination(new QLabel(this)),
      OptUseDriver(new QRadioButton(QStringLiteral("Communicate Via the Driver installed on the port"), this)),
      OptRoute(new QRadioButton(QStringLiteral("Route the printer to FILE: and return it when the application exits"),
                                this)),
      OptCancelPort(
          new QRadioButton(QStringLiteral("Do not change the printer's port and abort opening the port"), this)),
      BtnOK(new QPushButton(QStringLiteral("&OK"), this))
{
    setWindowTitle(QStringLiteral("Port Settings Require Attention"));
    txtPortName->setReadOnly(true);
    txtPrinterName->setReadOnly(true);
    lblExplaination->setWordWrap(true);
    lblExplaination->setText(QStringLiteral(
        "The port you have selected has a Windows Printer Driver installed on it. Quorvel can communicate via this "
        "driver, but the communication will be write only. If you need bi-directional communication, the Quorvel can "
        "route the printer to FILE: and restore it when you exit. Please select how you wish to continue."));
    OptRoute->setChecked(true);
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("Printer Name:"), txtPrinterName);
    names->addRow(QStringLiteral("Port Name:"), txtPortName);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblExplaination);
    layout->addLayout(names);
    layout->addWidget(OptUseDriver);
    layout->addWidget(OptRoute);
    layout->addWidget(OptCancelPort);
    layout->addWidget(BtnOK, 0, Qt::AlignRight);
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

clsCommuncation::PortOccupiedChoice FrmPortOccupied::Choice() const
{
    if (result() != QDialog::Accepted || OptCancelPort->isChecked())
        return clsCommuncation::PortOccupiedChoice::CancelPort;
    return OptUseDriver->isChecked() ? clsCommuncation::PortOccupiedChoice::UseDriver
                                     : clsCommuncation::PortOccupiedChoice::Route;
}

void FrmPortOccupied::Install()
{
    PortOccupiedQuestion::SetHandler([](const PortOccupiedQuestion::Request& request) {
        FrmPortOccupied dialog(request.portText, request.printerName, QApplication::activeWindow());
        dialog.exec();
        return dialog.Choice();
    });
}
