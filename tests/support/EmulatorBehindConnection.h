#pragma once
// Puts an emulator behind a connection's port "Emulation Mode", as the main
// window does: written bytes go in, and the connection's reads and buffer
// checks are answered from the emulator's replies.

#include "comm/clsCommuncation.h"
#include "emulator/clsEmulator.h"

namespace qvtest {

inline void PutEmulatorBehind(clsCommuncation& connection, clsEmulator& emulator)
{
    QObject::connect(&connection, &clsCommuncation::EmulationDataOutByt,
                     [&emulator](const QByteArray& data, int32_t length) { emulator.RecieveByteData(data, length); });
    QObject::connect(&connection, &clsCommuncation::RequestEmulationBufferUsage,
                     [&emulator](int32_t& count) { count = emulator.DataLengthInQueue(); });
    QObject::connect(&connection, &clsCommuncation::RequestEmulationDataIn,
                     [&emulator](QByteArray& data, int32_t count) { data = emulator.ReadFromEmulator(count); });
}

} // namespace qvtest
