// The port status panel's words for the line states of each kind of port.

#include "comm/PortStatusText.h"

#include "comm/clsCommuncation.h"

#include <gtest/gtest.h>

namespace {

using platform::PortIOInterface;

TEST(PortStatusText, LineStatesInWordsForEachKindOfPort)
{
    const struct {
        int32_t interface;
        int32_t serial;
        int32_t parallel;
        int32_t tcp;
        const char* text;
    } cases[] = {
        {clsCommuncation::InterfaceSerial, PortIOInterface::SerialClearToSend, 0, 0, "CTS on"},
        {clsCommuncation::InterfaceSerial, 0, 0, 0, "CTS off"},
        {clsCommuncation::InterfaceParallel, 0, 0, 0, "Ready"},
        {clsCommuncation::InterfaceParallel, 0, PortIOInterface::ParallelNoPaper | PortIOInterface::ParallelBusy, 0,
         "Paper out, Busy"},
        {clsCommuncation::InterfaceTCPIP, 0, 0, PortIOInterface::TCPReady, "Ready"},
        {clsCommuncation::InterfaceTCPIP, 0, 0, PortIOInterface::TCPReady | PortIOInterface::TCPLost,
         "Connection lost"},
        {clsCommuncation::InterfaceTCPIP, 0, 0, 0, "Not connected"},
        {clsCommuncation::InterfaceUSB, PortIOInterface::SerialClearToSend, 0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortStatusText::LineStates(c.interface, c.serial, c.parallel, c.tcp), QString::fromLatin1(c.text))
            << c.interface << " " << c.text;
}

} // namespace
