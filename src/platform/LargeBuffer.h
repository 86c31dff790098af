#pragma once
// Buffers that are filled at once, such as a decompressed script.

#include <QByteArray>

namespace platform {

// That many bytes, not yet written. A large one is backed by the system's huge
// pages where it allows them, so that filling it takes a few page faults
// rather than one per 4 KB page: on a virtual machine that is the difference
// between tens of milliseconds and seconds for 100 MB.
QByteArray UnwrittenBuffer(qsizetype size);

} // namespace platform
