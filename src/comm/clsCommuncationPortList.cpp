// The list of ports the program's windows offer as the transmit port.

#include "clsCommuncation.h"

#include "PortListBuilder.h"
#include "core/mdlError.h"
#include "platform/PortDevices.h"

QStringList clsCommuncation::strCreatePortsList(bool bolNonStandardEnum, bool BolSelectSerial, bool BolSelectParallel,
                                                bool BolSelectUSB, bool BolSelectNetwork, bool BolSelectDriver,
                                                bool BolSelectEmulation)
{
    return mdlError::Trapped(QStringLiteral("CreatePortsList"), QStringList(), [&] {
        const comm::PortListChoice choice{bolNonStandardEnum, BolSelectSerial, BolSelectParallel, BolSelectNetwork,
                                          BolSelectEmulation};
        QStringList printers;
        if (BolSelectDriver)
            printers += FindDriverPorts();
        if (BolSelectUSB)
            printers += CreateUSBHoldingTable(false);
        return comm::BuildPortsList(
            platform::SerialPortDevices(), platform::ParallelPortDevices(), choice,
            [this](const QString& tag) { Trace(tag); }, printers);
    });
}
