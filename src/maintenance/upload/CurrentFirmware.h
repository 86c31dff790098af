#pragma once
// Asks the printer at the connection which firmware it runs, for the upload
// window's "Show Current Firmware": the XML status of the PVS-Series
// printers, the version enquiry of the others.

#include <QByteArray>
#include <QString>

#include <cstdint>

class clsCommuncation;

class CurrentFirmware {
public:
    struct Answer {
        QString text;                 // what the firmware label shows
        bool noCommunication = false; // the user is to be told that the printer did not answer
    };

    static Answer Ask(clsCommuncation& connection, int32_t family);
};
