#pragma once
// Asks what to do with a port that a printer driver is installed on.

#include "clsCommuncation.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FrmPortOccupied final : public QDialog {
    Q_OBJECT
public:
    FrmPortOccupied(const QString& portText, const QString& printerName, QWidget* parent = nullptr);

    // The option chosen with OK; leaving by the close box leaves the port alone.
    clsCommuncation::PortOccupiedChoice Choice() const;

    // Makes this window the answer of PortOccupiedQuestion::Ask.
    static void Install();

    QLineEdit* txtPortName;
    QLineEdit* txtPrinterName;
    QLabel* lblExplaination;
    QRadioButton* OptUseDriver;
    QRadioButton* OptRoute;
    QRadioButton* OptCancelPort;
    QPushButton* BtnOK;
};
