// Feeds the emulated printer the bytes a host sends it.
#include "FuzzSupport.h"
#include "emulator/clsEmulator.h"
#include "support/TempFolders.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Flash commands save the printer's state into the configuration folder.
    qvtest::IsolateUserFolders();
    fuzz::StartApplication(argc, argv);
    fuzz::SilenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte is the size of the pieces the bytes arrive in.
    const size_t piece = data[0] + 1;
    clsEmulator emulator;
    fuzz::Require(emulator.LoadDefaultState(true));
    emulator.SetSendProgress(true);
    // A small queue, so that making room in it is tried too.
    emulator.SetInputQueueLimit(4096);
    for (size_t at = 1; at < size; at += piece) {
        emulator.RecieveByteData(fuzz::Bytes(data + at, std::min(piece, size - at)));
        fuzz::Require(emulator.ImageBufferWidth() >= 1 &&
                      emulator.ImageBufferWidth() <= clsEmulator::MaxImageBufferWidth);
        // The host reads exactly the replies that are queued.
        const int32_t queued = emulator.DataLengthInQueue();
        fuzz::Require(emulator.ReadFromEmulator(-1).size() == queued && emulator.DataLengthInQueue() == 0);
    }
    return 0;
}
