#pragma once
// Tells the windows what the printer profile procedures changed: a profile
// listed in the printer menu, a new current printer, serial settings to apply.

#include "printer/PrinterDependentMenus.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class clsPrinter;

class PrinterEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A profile was listed: item MenuPositionIndex of the printer menu (item 0
    // exists already, each further one is new) gets the caption. The generic
    // profile, when it is listed, also belongs in the options window's list.
    void PrinterListed(int16_t MenuPositionIndex, const QString& Caption);
    // The current printer changed: the command panel, the Tools menu and the
    // toolbar are to be rebuilt from Menus.
    void CurrentPrinterChanged(std::shared_ptr<const clsPrinter> Printer, const PrinterDependentMenus& Menus);
    // The user took the serial settings advice: the ports are to be closed and
    // the transmit port opened again with the new settings.
    void ReopenTransmitPort();
};
